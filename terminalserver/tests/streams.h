// The stream cases of the terminal simulator: frames whole, split, merged,
// garbled, cut or of an unknown code, each sent as the reads of one
// terminal, with the replies they must get in order. Run without a
// database and on each database behind the workers.
#pragma once

#include "sim/terminal_sim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace terminalserver::streams {

inline const std::string kTime = sim::request(3, "0091");

struct StreamCase {
    const char* name;
    std::vector<std::string> reads;    // sent with a pause between them
    std::vector<std::string> replies;  // codes and sub codes, in order
};

inline void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

inline std::string cut(const std::string& s, std::size_t from, std::size_t n = std::string::npos)
{
    return s.substr(from, n);
}

inline const std::vector<StreamCase>& streamCases()
{
    static const std::vector<StreamCase> cases{
        {"Whole", {kTime}, {"1096"}},
        {"Split", {cut(kTime, 0, 6), cut(kTime, 6)}, {"1096"}},
        {"Merged", {kTime + sim::request(3, "0026")}, {"1096", "1066"}},
        {"Garbled", {"zz" + kTime}, {"1099/100", "1096"}},
        {"BadLength",
         {"\x02"
          "03h-0050091\x03" +
          kTime},
         {"1099/101", "1096"}},
        // L from its leading digits: " 004" is 4, "0003" puts the ETX in
        // the code.
        {"LengthWithBlank",
         {"\x02"
          "03h 0040091\x03"},
         {"1096"}},
        {"LengthBelowFour",
         {"\x02"
          "03h0003009\x03"},
         {"1099/201"}},
        {"CutLeftWaiting", {cut(kTime, 0, 9)}, {"1099/101"}},
        {"UnknownCode", {sim::request(3, "0007")}, {"1099/201"}},
    };
    return cases;
}

// Sends the case's reads and expects its replies, each conforming to the
// simulator's tables (their text fields collected for an iconv check), and
// none more.
inline void expectStream(sim::Terminal& t, const StreamCase& c, std::vector<std::string>* texts)
{
    ASSERT_TRUE(t.connected());
    for (const std::string& read : c.reads) {
        ASSERT_TRUE(t.send(read));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (const std::string& expected : c.replies) {
        std::optional<sim::Reply> r = t.reply();
        ASSERT_TRUE(r) << "no reply for " << expected;
        EXPECT_EQ(sim::check(*r, texts), "") << r->bytes;
        ASSERT_GE(r->bytes.size(), 22u) << r->bytes;
        std::string code = r->code();
        EXPECT_EQ(code == "1099" ? code + "/" + r->bytes.substr(19, 3) : code, expected);
    }
    EXPECT_FALSE(t.reply(100)) << "a reply too many";
}

}  // namespace terminalserver::streams
