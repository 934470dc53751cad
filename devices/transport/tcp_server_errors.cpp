/*
 * Turns system errno values into the program's own socket error numbers and gives some of those
 * numbers a Russian text. SocketErrorFromErrno looks a value up in a fixed table and returns any
 * value it does not know unchanged. SocketErrorText takes a number of that kind and renders it as
 * a message, so the output of the first is what the second expects.
 */
#include "devices/transport/tcp_server.h"

#include <cerrno>
#include <utility>

std::int32_t SocketErrorFromErrno(int error) {
    // The system's numbers and the ones the program's texts and callers know.
    static constexpr std::pair<int, std::int32_t> table[] = {
        {EINTR, 10004},         {EBADF, 10009},        {EACCES, 10013},          {EFAULT, 10014},
        {EINVAL, 10022},        {EMFILE, 10024},       {EAGAIN, 10035},          {EINPROGRESS, 10036},
        {EALREADY, 10037},      {ENOTSOCK, 10038},     {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},
        {EPROTOTYPE, 10041},    {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
        {EOPNOTSUPP, 10045},    {EPFNOSUPPORT, 10046}, {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},
        {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},     {ENETUNREACH, 10051},     {ENETRESET, 10052},
        {ECONNABORTED, 10053},  {ECONNRESET, 10054},   {ENOBUFS, 10055},         {EISCONN, 10056},
        {ENOTCONN, 10057},      {ESHUTDOWN, 10058},    {EPIPE, 10058},           {ETOOMANYREFS, 10059},
        {ETIMEDOUT, 10060},     {ECONNREFUSED, 10061}, {ELOOP, 10062},           {ENAMETOOLONG, 10063},
        {EHOSTDOWN, 10064},     {EHOSTUNREACH, 10065},
    };
    // EWOULDBLOCK is tested first so it yields 10035 even on a system where it differs from
    // EAGAIN; where the two are equal the table gives the same result.
    if (error == EWOULDBLOCK)
        return 10035;
    // Linear search over the pairs; ESHUTDOWN and EPIPE both give 10058. Any errno not listed
    // comes back as its own system value, for example ENOENT.
    for (const auto& [system, socket] : table)
        if (system == error)
            return socket;
    return error;
}

// 0 gives an empty text. Unlisted numbers, including errno values passed through unmapped, give
// "Код ошибки: " and the decimal number, so 10062 becomes "Код ошибки: 10062". 11001 and 11004 are
// never produced by SocketErrorFromErrno.
std::string SocketErrorText(std::int32_t error) {
    switch (error) {
    case 0:
        return {};
    case 10035:
        return "Неблокирующая операция выполняется";
    case 10038:
        return "Неверный идентификатор сокета";
    case 10048:
        return "Адрес или порт уже используется в системе";
    case 10050:
        return "Сеть умерла";
    case 10051:
        return "Сеть недоступна";
    case 10053:
        return "Соединение закрыто из-за ошибки";
    case 10054:
        return "Соединение закрыто удаленной стороной";
    case 10055:
        return "Сетевой буфер переполнен";
    case 10058:
        return "Обмен невозможен - соединение закрывается";
    case 10060:
        return "Таймаут подключения";
    case 10061:
        return "Удаленный узел отклонил соединение";
    case 10064:
        return "Удаленный узел не существует";
    case 11001:
        return "Имя узла не найдено";
    case 11004:
        return "Не удается получить IP адрес по имени узла";
    default:
        return "Код ошибки: " + std::to_string(error);
    }
}
