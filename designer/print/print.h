// Printing and feeding from the designer: the format being edited drawn
// sheet-wise by the canvas's own painters into one bitmap (or onto a
// queue's page) and handed to the print library built into the designer,
// on the printer that the format's own print condition names. No job
// machinery: the sample data of the objects prints, nothing is composed.
#pragma once

#include "designer/paint.h"
#include "designer/workspace.h"
#include "labelformat/fmt.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace printengine {
struct BuiltInState;
}

namespace designer::print {

// The print engine built into the designer: what it sees of the one
// state object, with the stages joined, made on first use.
printengine::BuiltInState& builtInEngine();

// What the designer's printing asks of the print library: its current
// condition and printer data, the four output operations (open, ready
// check, send, waits) with feeding and closing, and the messages. The
// engine's routines stand behind it in the program; tests record it.
class PrintLibrary {
public:
    virtual ~PrintLibrary() = default;
    // The condition becomes the current one; printer type and number of
    // the current printer data follow it.
    virtual void setCondition(const labelformat::PrintConditionBytes& condition) = 0;
    // Head density of the current printer data (dots per 10 mm).
    virtual std::uint16_t density() = 0;
    virtual void setDensity(std::uint16_t density) = 0;
    // A bound plug-in gets the window as its port's user value (request 16).
    virtual void giveUserWindow(void* window) = 0;
    virtual bool open() = 0;                     // InitPrintDeviceFnSW, mode 0
    virtual bool ready(std::uint16_t mode) = 0;  // 1 before printing, 2 before feeding
    virtual std::uint16_t errorCode() = 0;
    virtual void feed() = 0;
    // The busy lock given back: "Status" of [Print Condition] reads "0".
    virtual void releaseLock() = 0;
    virtual bool colourOutput(std::uint16_t type) = 0;
    // The job state of one label (first label, cut count, no second job).
    virtual void primeSingleLabel(const labelformat::FmtHeader& header) = 0;
    virtual std::int16_t printOne(std::uint16_t copies, platform::gdi::HBITMAP label) = 0;
    virtual void waitFinished() = 0;            // SCSI and card printers
    virtual std::uint16_t waitQkd() = 0;        // a message number or 0
    virtual std::uint16_t waitRzLan() = 0;      // a message number or 0
    virtual bool waitPlugIn() = 0;              // false: it failed
    virtual std::string plugInErrorText() = 0;  // the port's last error, UTF-8
    virtual void showMessage(std::uint16_t number) = 0;
    virtual void showPrinterError(std::uint16_t number) = 0;  // plug-in types: its own text
    virtual void showText(const std::string& text) = 0;
    // A message that reports, not warns: the text of the number and the
    // extra line below it.
    virtual void showNotice(std::uint16_t number, const std::string& extra) = 0;
    // The file the last send wrote on the raster road (type 170), empty
    // when it wrote none.
    virtual std::filesystem::path rasterFile() = 0;
    virtual void close() = 0;
    // One page on the queue of a Windows-driver type: drawPage gets the
    // page's context and its physical offsets in dots; false when the job
    // did not go out (the library has said why).
    virtual bool printPageByDriver(const std::function<void(platform::gdi::HDC)>& drawPage) = 0;
    // The model's maintenance flag word and parameter 83 (millimetres).
    virtual std::int32_t maintenanceFlags() = 0;
    virtual std::int32_t maintenanceParam83() = 0;
};

// What one print or feed works on.
struct Printing {
    Workspace& w;
    PrintLibrary& lib;
    labelformat::FormatMessages* messages = nullptr;
    void* mainWindow = nullptr;
    // The canvas drawn again at its own scale.
    std::function<void()> redrawCanvas = {};
    // Status-bar message 3508 while the label is drawn (false clears it).
    std::function<void(bool)> statusMessage = {};
    std::function<void(bool)> waitCursor = {};
    DateTimeRec sampleTime{1, 1, 2000, 6, 0, 0, 0};
    std::filesystem::path previewFolder = {};
    PreviewRender renderPreview = enginePreview;
    // The output-drawing flag: set while a label is drawn for a printer.
    bool outputDrawing = false;
};

// The label cell of a multi-up sheet, 0.1 mm, by unsigned 16-bit division.
struct SheetCell {
    std::uint16_t width = 0, length = 0;
};
SheetCell sheetCell(const labelformat::FmtHeader& h);
// The origin of the label in row i, column j; negated for the
// Windows-driver types whose queues take origins so.
struct CellOrigin {
    std::int16_t left = 0, top = 0;
    bool operator==(const CellOrigin&) const = default;
};
CellOrigin cellOrigin(const labelformat::FmtHeader& h, const SheetCell& cell, std::uint16_t i, std::uint16_t j,
                      std::uint16_t printerType);
bool negatesOrigins(std::uint16_t printerType);
// Whether the object of the row goes onto the sheet: placed and printed,
// or a shape carrying a print mark of its own.
bool printsOnSheet(const labelformat::FormatDocument& doc, std::size_t row);

// The output-drawing flag as a scope: set on entry with the printer's
// density and a display rate of 1.0 for the drawing library; on every
// ending the flag is cleared and the density of the printer data, the
// workspace's zoom and density, the drawing library's scale and the
// header's four margins are as they were.
class OutputDrawing {
public:
    explicit OutputDrawing(Printing& p);
    ~OutputDrawing();
    OutputDrawing(const OutputDrawing&) = delete;
    OutputDrawing& operator=(const OutputDrawing&) = delete;

private:
    Printing& p_;
    bool wasDrawing_;
    std::uint16_t libDensity_, density_;
    double zoom_;
    std::int16_t margins_[4];
};

void DrawLabelSheetFnV(Printing& p, platform::gdi::HDC dc, std::uint16_t density, int shapeMode);
// The painting of a printed sheet on dc, and the printer's scale given
// to the workspace and the drawing library (inside an OutputDrawing).
Painting printPainting(Printing& p, platform::gdi::HDC dc);
void printScale(Printing& p, std::uint16_t density);
// The page callback of a plug-in printing through drivers: the sheet on
// its page with the physical offsets taken off the margins; 0.
std::int16_t DrawLabelPageCB(Printing& p, platform::gdi::HDC dc, std::uint16_t value, void* extra);
void PrintFormatFnV(Printing& p, std::uint16_t copies);
void FeedFromDesignerFnV(Printing& p);

// How a type prints from the designer, after the engine's printer-type
// table: its road and what follows a send.
enum class Wait : std::uint8_t { None, Finished, Qkd, RzLan, PlugIn };
enum class DesignerRoad : std::uint8_t { BuiltIn, WindowsDriver, Raster, PlugIn };
DesignerRoad designerRoad(std::uint16_t type);
Wait waitAfterSend(std::uint16_t type);
bool isCardType(std::uint16_t type);

// The engine's routines behind the print library (the designer's process
// holds the engine).
class EnginePrintLibrary : public PrintLibrary {
public:
    EnginePrintLibrary() = default;
    ~EnginePrintLibrary() override;
    // The page callback of driver plug-ins draws through this printing
    // from now until the library ends (null: no callback).
    void drawPagesFor(Printing* printing);
    void setCondition(const labelformat::PrintConditionBytes& condition) override;
    std::uint16_t density() override;
    void setDensity(std::uint16_t density) override;
    void giveUserWindow(void* window) override;
    bool open() override;
    bool ready(std::uint16_t mode) override;
    std::uint16_t errorCode() override;
    void feed() override;
    void releaseLock() override;
    bool colourOutput(std::uint16_t type) override;
    void primeSingleLabel(const labelformat::FmtHeader& header) override;
    std::int16_t printOne(std::uint16_t copies, platform::gdi::HBITMAP label) override;
    void waitFinished() override;
    std::uint16_t waitQkd() override;
    std::uint16_t waitRzLan() override;
    bool waitPlugIn() override;
    std::string plugInErrorText() override;
    void showMessage(std::uint16_t number) override;
    void showPrinterError(std::uint16_t number) override;
    void showText(const std::string& text) override;
    void showNotice(std::uint16_t number, const std::string& extra) override;
    std::filesystem::path rasterFile() override;
    void close() override;
    bool printPageByDriver(const std::function<void(platform::gdi::HDC)>& drawPage) override;
    std::int32_t maintenanceFlags() override;
    std::int32_t maintenanceParam83() override;
    void* owner = nullptr;

private:
    std::filesystem::path rasterFile_;
};

}  // namespace designer::print
