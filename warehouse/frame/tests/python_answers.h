// Python as the independent side of the tests that compare with it: its
// datetime knows leap days, month ends and year ends, and its sort with a
// key function states an ordering rule without anything of ours in
// between. A program reads its input lines on stdin and prints its
// answers, one a line; python3 comes with scripts/deps.
#pragma once

#include "platform/testing.h"

#include <cstdio>
#include <string>
#include <vector>

namespace frame::testing {

// The answer lines of a python3 program for the input lines; none without
// python3, and a traceback's lines when the program fails, so that the
// caller's count of answers tells.
inline std::vector<std::string> pythonAnswers(const std::string& program, const std::vector<std::string>& input)
{
    platform::testing::TempDir dir;
    std::string lines;
    for (const std::string& line : input) lines += line + "\n";
    platform::testing::writeFile(dir / "program.py", program);
    platform::testing::writeFile(dir / "input.txt", lines);
    const std::string command =
        "python3 '" + (dir / "program.py").string() + "' < '" + (dir / "input.txt").string() + "' 2>&1";
    std::vector<std::string> answers;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return answers;
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
    for (std::size_t from = 0; from < out.size();) {
        std::size_t to = out.find('\n', from);
        if (to == std::string::npos) to = out.size();
        answers.push_back(out.substr(from, to - from));
        from = to + 1;
    }
    return answers;
}

// A date text as the program binds it, by the rule the screens are held
// to: year, month and day joined by one kind of separator ('-' or '/'),
// then optionally hours and minutes (and seconds) after blanks. Answers the
// "yyyy-mm-dd hh:mm:ss" form, "null" for a blank text and "refused" for
// one that is no date of the calendar.
inline const char* const kPythonBoundDate = R"(import re, sys
from datetime import datetime
form = re.compile(r'(\d{1,4})([-/])(\d{1,2})\2(\d{1,2})(?: +(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?')
for line in sys.stdin:
    text = line.rstrip('\n').strip(' ')
    if not text:
        print('null')
        continue
    m = form.fullmatch(text)
    try:
        if not m:
            raise ValueError(text)
        y, _, mo, d, h, mi, s = m.groups()
        print(datetime(int(y), int(mo), int(d), int(h or 0), int(mi or 0), int(s or 0)).isoformat(' '))
    except ValueError:
        print('refused')
)";

}  // namespace frame::testing
