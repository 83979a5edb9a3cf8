// What the barcode readers find on a label the test's printer rebuilt.
#pragma once

#include "printengine/protocols/rz74/image.h"

#include <filesystem>
#include <initializer_list>
#include <string>

namespace rz74::testing {

// The output of zbarimg ("zbarimg") or ZXingReader (any other tool, looking
// for the symbologies given) on the label's rows from fromRow up to toRow
// (-1: the last), with a white border, as a file in dir.
std::string decoded(const std::string& tool, const printengine::protocols::rz74::LabelImage& im,
                    const std::filesystem::path& dir, int fromRow = 0, int toRow = -1,
                    const std::string& formats = "QRCode,Code128");

// Both readers find each text on the label.
void expectReadable(const printengine::protocols::rz74::LabelImage& im, const std::filesystem::path& dir,
                    std::initializer_list<const char*> texts);

}  // namespace rz74::testing
