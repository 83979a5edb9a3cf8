// Task log of the warehouse program: dated lines with a two-character level,
// one file per weekday in each of three channels (MAIN, DC, HT), so that the
// log reaches back one week and each day's file starts empty.
//
// The channel folders lie below a log root, by default PALLEXO2LOG in the
// installation root (the folder above the one holding this library); the
// environment variable PALLEXO2LOG_ROOT names another one.
#pragma once

#include "platform/clock.h"
#include "platform/export.h"

#include <cstdint>
#include <cstdio>
#include <string>

class WMS_EXPORT CTskLog {
public:
    // The root and clock of the loaded library.
    CTskLog();
    // A log under root with the given clock (tests, tools).
    CTskLog(std::string root, const platform::Clock& clock);
    ~CTskLog() = default;
    CTskLog(const CTskLog&) = default;
    CTskLog& operator=(const CTskLog&) = default;

    // One entry to the channel: 0 when written, 1 when the file cannot be
    // opened or a write fails.
    int Comlog_Main(const char* level, const char* text);
    int Comlog_DC(const char* level, const char* text);
    int Comlog_HT(const char* level, const char* text);

    const std::string& root() const { return root_; }
    // Full path of a channel's file as set by its last call.
    const std::string& pathMain() const { return channels_[0].path; }

protected:
    int Comlog_Open();
    int Comlog_OpenDC();
    int Comlog_OpenHT();
    int Comlog_Put(const char* level, const char* text);
    int Comlog_PutDC(const char* level, const char* text);
    int Comlog_PutHT(const char* level, const char* text);
    int Comlog_Close();
    int Comlog_CloseDC();
    int Comlog_CloseHT();
    void Comlog_Name();
    void Comlog_NameDC();
    void Comlog_NameHT();
    // Local date "yyyy.mm.dd", time "hh:mm:ss" and weekday number "d".
    void Comlog_Date(char* date, char* time, char* weekday) const;

private:
    struct Channel {
        const char* folder;  // MAIN, DC or HT
        std::FILE* file = nullptr;
        std::string path;
        bool open = false;
    };
    int write(Channel& c, const char* level, const char* text);
    void name(Channel& c);
    int open(Channel& c);
    int put(Channel& c, const char* level, const char* text);
    int close(Channel& c);

    Channel channels_[3] = {{"MAIN", nullptr, {}, false}, {"DC", nullptr, {}, false}, {"HT", nullptr, {}, false}};
    std::string root_;
    const platform::Clock* clock_;
    std::int32_t pieceLength_ = 128;
    char weekdayNames_[7][4] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
};

extern "C" {
// One entry to the MAIN channel through the library's own log object.
WMS_EXPORT int Comlog_Main(const char* level, const char* text);
}
