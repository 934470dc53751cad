// Fuzz target of the SMS-DELIVER reader. The input is read as the hex text the modem lists, and its bytes as
// a unit written out in hex. Besides not crashing: an accepted unit gives a text of at most 160 characters
// and a sender of at most 20 digits; a sender of digits with that text makes an SMS-SUBMIT whose length
// field matches its size; a text read from septets is written as septets again without loss.
#include "remote/sms/sms_pdu.h"
#include "platform/codec.h"
#include "remote/sms/gsm_alphabet.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string ToHex(Bytes in) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : in) {
        out += Digits[b >> 4];
        out += Digits[b & 15];
    }
    return out;
}

bool IsDialable(const std::string& number) {
    std::size_t i = !number.empty() && number[0] == '+' ? 1 : 0;
    if (i == number.size())
        return false;
    for (; i < number.size(); ++i)
        if (number[i] < '0' || number[i] > '9')
            return false;
    return true;
}

void Check(std::string_view hex) {
    const std::optional<SmsDeliver> message = DecodeSmsDeliver(hex);
    if (!message)
        return;
    FUZZ_CHECK(Utf8Length(message->Text) <= SmsMaxSeptets);
    FUZZ_CHECK(Utf8ToUtf32(message->Text).find(U'\uFFFD') == std::u32string::npos ||
               message->Alphabet == SmsAlphabet::Ucs2);
    if (!IsDialable(message->Sender))
        return;
    FUZZ_CHECK(message->Sender.size() <= SmsMaxAddressDigits + 1);
    const std::optional<SmsSubmitPdu> reply = EncodeSmsSubmit(message->Sender, message->Text);
    FUZZ_CHECK(reply);
    FUZZ_CHECK(static_cast<std::size_t>(reply->TpduLength) * 2 + 2 == reply->Hex.size());
    FUZZ_CHECK(reply->Septets <= SmsMaxSeptets);
    if (message->Alphabet == SmsAlphabet::Gsm7) {
        // Every character read from septets has a form in the alphabet again.
        const std::vector<std::uint8_t> septets = Utf8ToGsmSeptets(message->Text, SmsMaxSeptets);
        FUZZ_CHECK(GsmSeptetsToUtf8(septets) == message->Text);
        FUZZ_CHECK(septets.size() == reply->Septets);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes in(data, size);
    Check(std::string_view(reinterpret_cast<const char*>(data), size));
    Check(ToHex(in));
    return 0;
}
