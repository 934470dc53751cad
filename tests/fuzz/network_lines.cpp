// Fuzz target of the three network framings: the serial tunnel's answer datagrams, the CMD3 and CMD4 answer
// frames of the gateway and the line head, the line head's voice answers and markers, and the gateway's
// text replies. The first input byte picks the decoder; the rest is what the far side sent. Besides not
// crashing or reading past the bytes, each decoder keeps its promise: success only for a whole, consistent
// answer, an answer rebuilt from the decoded values decodes the same, and every error is one of the table.
#include "devices/lines/cmvm.h"
#include "devices/lines/cmvm_voice.h"
#include "devices/lines/remote_com_frames.h"
#include "devices/lines/zul73gw_client_reply.h"
#include "devices/lines/zul73gw_frames.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/scripted_device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

Bytes After(Bytes in, std::size_t n) {
    return in.size() <= n ? Bytes() : in.subspan(n);
}

std::string_view Text(Bytes in) {
    return {reinterpret_cast<const char*>(in.data()), in.size()};
}

// The tunnel: size check, header and port state, and their rebuilt forms.
void TunnelAnswer(Bytes in) {
    const std::uint8_t command = At(in, 0);
    const auto packet = static_cast<std::uint16_t>(At(in, 1) | At(in, 2) << 8);
    const std::string datagram(Text(After(in, 3)));
    const std::size_t answerSize = 5 + At(in, 3) % 40;
    const TunnelAnswerCheck size = CheckTunnelAnswerSize(datagram.size(), answerSize);
    FUZZ_CHECK((size == TunnelAnswerCheck::NoAnswer) == (datagram.size() <= 1));
    FUZZ_CHECK((size == TunnelAnswerCheck::Answer) == (datagram.size() >= answerSize));
    TunnelHeader h;
    const bool header = ReadTunnelHeader(datagram, h);
    FUZZ_CHECK(header == (datagram.size() >= 5));
    const TunnelAnswerCheck check = CheckTunnelAnswer(datagram, command, packet);
    if (!header) {
        FUZZ_CHECK(check == TunnelAnswerCheck::Short);
        return;
    }
    FUZZ_CHECK((check == TunnelAnswerCheck::Answer) == (h.Command == command && h.PacketNumber == packet));
    const std::string rebuilt = MakeTunnelDatagram(h, datagram.size());
    FUZZ_CHECK(rebuilt.compare(0, 5, datagram, 0, 5) == 0);
    const TunnelPortState state = ReadTunnelPortState(datagram);
    if (datagram.size() >= static_cast<std::size_t>(TunnelStatusSize)) {
        std::string again = datagram;
        PutTunnelPortState(again, state);
        FUZZ_CHECK(again == datagram);
    } else if (datagram.size() < 9) {
        FUZZ_CHECK(state.Result == -1);
    }
}

// A CMD3 answer: input id, request sum, then the answer.
void Cmd3Answers(Bytes in) {
    const std::uint8_t id = At(in, 0), sum = At(in, 1);
    const Bytes answer = After(in, 2);
    const Cmd3Answer a = CheckCmd3Answer(answer, id, sum);
    const int code = FrameFaultCode(a.Fault);
    FUZZ_CHECK(code == 0 || (code >= 7 && code <= 10));
    if (a.Fault != FrameFault::None) {
        FUZZ_CHECK(a.First == 0 && a.Second == 0);
        return;
    }
    FUZZ_CHECK(answer.size() >= 9 || At(answer, 8) == 0);
    FUZZ_CHECK(At(answer, 0) == FrameEsc && At(answer, 2) == id && At(answer, 7) >= DeviceAnsweredStatus);
    FUZZ_CHECK(a.First == At(answer, 5) && a.Second == At(answer, 6));
    // The same answer with its checksum off by one is refused for that.
    std::vector<std::uint8_t> bad(answer.begin(), answer.end());
    bad.resize(std::max<std::size_t>(bad.size(), 9));
    bad[8] = static_cast<std::uint8_t>(bad[8] + 1);
    FUZZ_CHECK(CheckCmd3Answer(bad, id, sum).Fault == FrameFault::Checksum);
}

// A CMD4 answer as the gateway receives it, and its head as the line head reads it first.
void Cmd4Answers(Bytes in) {
    const std::uint8_t id = At(in, 0), sum = At(in, 1);
    const Bytes answer = After(in, 2);
    const Cmd4Answer a = CheckCmd4Answer(answer, id, sum);
    const FrameFault head =
        CheckCmd4AnswerHead(answer.subspan(0, std::min<std::size_t>(answer.size(), 6)), id);
    FUZZ_CHECK(a.Count >= 0 && a.Count <= static_cast<int>(Cmd4MaxAnswerData));
    if (a.Fault == FrameFault::Esc || a.Fault == FrameFault::Id)
        FUZZ_CHECK(head == a.Fault);
    if (head == FrameFault::Count && answer.size() == At(answer, 5) + 8u)
        FUZZ_CHECK(a.Fault == FrameFault::Count);
    if (a.Fault != FrameFault::None) {
        FUZZ_CHECK(a.Count == 0);
        return;
    }
    FUZZ_CHECK(head == FrameFault::None);
    FUZZ_CHECK(answer.size() == static_cast<std::size_t>(a.Count) + 8);
    FUZZ_CHECK(std::equal(a.Data.begin(), a.Data.begin() + a.Count, answer.begin() + 6));
    // Rebuilt from the values with the proper checksum: the same bytes.
    std::vector<std::uint8_t> rebuilt(answer.begin(), answer.begin() + 6);
    rebuilt.insert(rebuilt.end(), a.Data.begin(), a.Data.begin() + a.Count);
    rebuilt.push_back(answer[6 + a.Count]);
    rebuilt.push_back(static_cast<std::uint8_t>(sum + FrameSum(Bytes(rebuilt).subspan(1))));
    FUZZ_CHECK(std::equal(rebuilt.begin(), rebuilt.end(), answer.begin(), answer.end()));
    // One byte more or less is a wrong length.
    std::vector<std::uint8_t> longer(answer.begin(), answer.end());
    longer.push_back(0);
    FUZZ_CHECK(CheckCmd4Answer(longer, id, sum).Fault == FrameFault::Length);
}

// The voice open answer, byte by byte; the marker scan; the audio escaping.
void VoiceAnswers(Bytes in) {
    const std::uint8_t id = At(in, 0), address = At(in, 1), parameter = At(in, 2);
    const Bytes answer = After(in, 3);
    const std::vector<std::uint8_t> request = MakeVoiceOpenFrame(id, address, parameter);
    VoiceOpenAnswer check(id, address, parameter, request.back());
    std::size_t used = 0;
    while (used < answer.size() && !check.Feed(answer[used]))
        ++used;
    if (check.Done()) {
        ++used;
        FUZZ_CHECK(used <= 6);
        const int e = check.Error();
        FUZZ_CHECK(e == 0 || e == 7 || e == 9 || e == 12);
        std::vector<std::uint8_t> expected = {FrameEsc, VoiceCode::Open, id, address, parameter, 0};
        expected[5] = static_cast<std::uint8_t>(request.back() + FrameSum(Bytes(expected).subspan(1, 4)));
        FUZZ_CHECK((e == 0) ==
                   std::equal(expected.begin(), expected.end(), answer.begin(), answer.begin() + used));
    } else {
        FUZZ_CHECK(answer.size() < 6);
    }

    const std::uint8_t code = At(in, 1);
    VoiceMarkerScan scan(code);
    for (std::size_t i = 0; i < answer.size(); ++i) {
        const bool found = scan.Feed(answer[i]);
        if (found)
            FUZZ_CHECK(i > 0 && answer[i - 1] == FrameEsc && answer[i] == code);
    }

    const std::vector<std::uint8_t> escaped = EscapeVoiceAudio(answer);
    const auto escs = static_cast<std::size_t>(std::count(answer.begin(), answer.end(), FrameEsc));
    FUZZ_CHECK(escaped.size() == answer.size() + escs);
    std::vector<std::uint8_t> undone;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        undone.push_back(escaped[i]);
        if (escaped[i] == FrameEsc) {
            FUZZ_CHECK(i + 1 < escaped.size() && escaped[i + 1] == FrameEsc);
            ++i;
        }
    }
    FUZZ_CHECK(std::equal(undone.begin(), undone.end(), answer.begin(), answer.end()));
}

// The gateway's text replies.
void TextReplies(Bytes in) {
    const std::string_view reply = Text(in);
    const std::string text = Z73ReplyText(reply, 31);
    FUZZ_CHECK(text.size() <= 31);
    FUZZ_CHECK(reply.size() <= 4 ? text.empty() : reply.substr(4, 31) == text);
    (void)Z73ReplyNumber(reply);
    if (Z73ReplyIs(reply, "200"))
        FUZZ_CHECK(reply.size() >= 3 && reply.substr(0, 3) == "200");
}

// The line head's driver reading the input as its answers.
void LineHead(std::uint8_t pick, Bytes in) {
    CMVM head(std::make_unique<COM>(std::make_unique<ScriptedDevice>(in)));
    FUZZ_CHECK(head.Open());
    std::uint8_t first = 0, second = 0, out[64] = {};
    int count = -1;
    bool ok = false;
    switch (pick % 5) {
    case 0:
        ok = head.Cmd3(17, 1, 0, 0x81, first, second);
        FUZZ_CHECK(!ok || (in.size() >= 9 && first == in[5] && second == in[6]));
        break;
    case 1: {
        const std::uint8_t data[] = {1, 2, 3};
        ok = head.Cmd4(17, 24, 3, data, count, out);
        FUZZ_CHECK(!ok || (count >= 0 && count <= 63 && in.size() >= static_cast<std::size_t>(count) + 8));
        break;
    }
    case 2:
        ok = head.VoiceOpen(17, 1);
        break;
    case 3:
        ok = head.VoiceClose();
        FUZZ_CHECK(!ok || head.Error == 0);
        break;
    default:
        ok = head.VoiceListen();
        break;
    }
    FUZZ_CHECK(ok == (head.Error == 0));
    FUZZ_CHECK(head.Error >= 0 && head.Error <= 12 && head.Error != 3 && head.Error != 6);
    FUZZ_CHECK(!head.ErrorText().empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const Bytes in(data + 1, size - 1);
    switch (data[0] % 6) {
    case 0:
        TunnelAnswer(in);
        break;
    case 1:
        Cmd3Answers(in);
        break;
    case 2:
        Cmd4Answers(in);
        break;
    case 3:
        VoiceAnswers(in);
        break;
    case 4:
        TextReplies(in);
        break;
    default:
        LineHead(data[0] / 6, in);
        break;
    }
    return 0;
}
