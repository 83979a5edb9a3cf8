/*
 * Sets up a designer for tests on a temporary folder and feeds it label files built from specs.
 * The settings path is set before the frame starts, so that start finds the test's own settings
 * file. Opening writes the file, queues its name for the host, sends the open command and then
 * gives the records their shapes.
 */
#include "designer_env.h"

#include "internal.h"

namespace designer::testing {

void useIniIn(const fs::path& folder)
{
    yvlib::setSettingsPath((folder / "MARQUILL.INI").string());
}

DesignerEnv::DesignerEnv()
{
    useIniIn(dir.path());
    frame.start(std::nullopt);
}

void DesignerEnv::open(const labelformat::testing::Spec& spec, const char* name)
{
    platform::testing::writeFile(dir / name, labelformat::testing::build(spec));
    host.openNames.push_back(dir / name);
    frame.FmtCommandFnV(2023);
    shapesFromRecords();
}

void DesignerEnv::openObjects(std::vector<labelformat::testing::Object> objects, const char* name)
{
    labelformat::testing::Spec spec;
    spec.objects = std::move(objects);
    open(spec, name);
}

void DesignerEnv::shapesFromRecords()
{
    const auto& h = doc().header();
    for (std::size_t row = 0; row < doc().count(); ++row) {
        auto r = doc().record(row);
        // Height is the last field read and takes two bytes; a shorter record gets no shape.
        if (r.size() < kRecHeight + 2) continue;
        // Margins shift the position only: x 50, margin 20 and width 100 give edges 70 and 170,
        // each then converted to dots.
        const int x = r.i16(kRecX) + h.leftMargin, y = r.i16(kRecY) + h.topMargin;
        const std::uint16_t d = w().density;
        SetShapeRecFnV(w(), row, 1, MmToDotFnSW(static_cast<std::int16_t>(x), d),
                       MmToDotFnSW(static_cast<std::int16_t>(y), d),
                       MmToDotFnSW(static_cast<std::int16_t>(x + r.i16(kRecWidth)), d),
                       MmToDotFnSW(static_cast<std::int16_t>(y + r.i16(kRecHeight)), d), 0, 0);
    }
}

labelformat::testing::Object box(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h)
{
    using namespace labelformat::testing;
    Object o = smallest(labelformat::kKindBox);
    put16(o.record, kRecX, static_cast<std::uint16_t>(x));
    put16(o.record, kRecY, static_cast<std::uint16_t>(y));
    put16(o.record, kRecWidth, static_cast<std::uint16_t>(w));
    put16(o.record, kRecHeight, static_cast<std::uint16_t>(h));
    return o;
}

}  // namespace designer::testing
