#include "warehouse/kit/csv_file.h"

#include "platform/text.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/values/files.h"

#include <fstream>

namespace kit {

bool WriteCsvFile(QWidget* owner, const std::string& path, int count, const std::function<std::string(int)>& line)
{
    // The slot says itself why a file cannot be opened.
    const int slot = values::OpenFileSlot(path, values::kWriteNew);
    if (slot < 0) return false;
    std::fstream* out = values::SlotFile(slot);
    {
        ProgressRun progress(owner);
        for (int i = 0; i < count && *out; ++i) {
            *out << platform::text::cp932(line(i)) << "\r\n";
            if (count > 1) progress.step(i, count - 1);
        }
        out->flush();
    }
    const bool written = static_cast<bool>(*out);
    values::CloseFileSlot(slot);
    if (!written) frame::ErrorBox("ＣＳＶファイルを書き込めません。空き容量と書き込みの権限を確かめてください。", path);
    return written;
}

}  // namespace kit
