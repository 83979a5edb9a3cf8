#include "odometer.h"

#include "boxes.h"
#include "settings_file.h"
#include "texts.h"

#include "printengine/protocols/rz74/frame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace rz74 {
namespace {

namespace proto = printengine::protocols::rz74;

std::int64_t distanceAt(std::string_view frame, std::size_t at)
{
    const long km = proto::field(frame, at, 3), th = proto::field(frame, at + 3, 3),
               mil = proto::field(frame, at + 6, 3);
    if (km < 0 || th < 0 || mil < 0) return 0;
    return std::int64_t(km) * 1000000 + th * 1000 + mil;
}

std::string nineDigits(std::int64_t mm)
{
    if (mm < 0) mm = 0;
    return proto::digits(long(mm / 1000000 % 1000), 3) + proto::digits(long(mm / 1000 % 1000), 3) +
           proto::digits(long(mm % 1000), 3);
}

}  // namespace

std::string distanceFields(const DistanceRequest& r)
{
    int warning = 1;
    if (r.mode == '1' && r.warningKm >= 1) warning = std::min(r.warningKm, 250);
    return std::string(1, r.mode) + proto::digits(warning, 3) + (r.setBody ? "1" + nineDigits(r.bodyMm) : "0000000000");
}

Distances distancesOf(std::string_view lrr)
{
    return {.warningKm = static_cast<int>(std::max(0L, proto::field(lrr, 14, 3))),
            .labelMm = distanceAt(lrr, 17),
            .bodyMm = distanceAt(lrr, 27)};
}

std::string kmText(std::int64_t mm)
{
    char t[32];
    std::snprintf(t, sizeof t, "%lld.%06lld", static_cast<long long>(mm / 1000000),
                  static_cast<long long>(mm % 1000000));
    return t;
}

bool checkOdometer(int index, const DistanceRead& read, OdometerShown& shown, LinkResult& error)
{
    error = read({}, shown.printer);
    if (!error.ok()) return false;
    const std::int64_t warningMm = std::int64_t(shown.printer.warningKm) * 1000000;
    if (shown.printer.labelMm > warningMm) {
        shown.warned = true;
        informationBox(text(60410));
    }
    const std::string key = portKey("PRTDIST%02d", index);
    shown.storedMm = std::max<long long>(0, std::atoll(readKey(key, "0").c_str()));
    std::int64_t printer = shown.printer.bodyMm;
    if (printer < shown.storedMm) {
        std::string question = text(60025);
        // The texts hold %f twice: the stored and the printer's distance.
        question.replace(question.find("%f"), 2, kmText(shown.storedMm));
        question.replace(question.find("%f"), 2, kmText(printer));
        if (questionBox(question)) {
            Distances back;
            error = read({.mode = '0', .warningKm = 0, .setBody = true, .bodyMm = shown.storedMm}, back);
            if (error.ok()) error = read({}, back);
            if (!error.ok()) return false;
            printer = back.bodyMm;
            shown.printer = back;
        } else {
            std::string keepIt = text(60026);
            keepIt.replace(keepIt.find("%f"), 2, kmText(printer));
            if (!questionBox(keepIt)) return false;
        }
    }
    writeKey(key, std::to_string(printer));
    shown.storedMm = printer;
    return true;
}

}  // namespace rz74
