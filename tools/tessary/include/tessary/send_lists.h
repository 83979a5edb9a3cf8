// The six terminal send lists of [TESSARYTING]: which fields the terminal
// server sends behind each instruction line, for goods-in, goods-out and
// stocktaking, ordinary and urgent. A list is held as candidate positions
// in send order and stored as the candidates' key names joined by ",".
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// One field a kind may send: its caption, the key name written to the file
// and its position in the kind's list.
struct FieldCandidate {
    int position;
    std::string_view key;
    std::string_view caption;  // UTF-8
};

struct SendKind {
    std::string_view caption;  // the kind combo's entry
    std::string_view key;      // its key in [TESSARYTING]
    std::vector<FieldCandidate> candidates;
};

inline constexpr std::string_view kSection = "TESSARYTING";
inline constexpr std::size_t kKindCount = 6;

// The six kinds in kind order (0 goods-in ... 5 urgent stocktaking).
const std::array<SendKind, kKindCount>& SendKinds();

// Candidate positions in send order.
using SendList = std::vector<int>;

// The most entries a list holds: what the server reads of a list.
std::size_t maxSendFields();

// 1 plus the number of separators in the text.
int CountFields(std::string_view text, char separator);
// The n-th field (from 1) between separators; the rest of the text for the
// last field; empty when n is beyond the count.
std::string GetField(std::string_view text, char separator, int n);

// A stored list as read: as the terminal server reads it (names compared
// without regard to case, empty ones passed over, one it does not send
// left out, no more than maxSendFields() kept), each as the kind's
// candidate. faulty says that a name was left out, by the server or as no
// candidate of the kind, so that the list shown is not the one stored; the
// window reports it.
struct SendListRead {
    SendList list;
    bool faulty = false;
};
SendListRead ReadSendList(const std::string& file, std::string_view section, std::string_view key,
                          std::span<const FieldCandidate> candidates);
// The list's key names joined by "," (empty for an empty list), written to
// the key; false when the file could not be written.
bool WriteSendList(const std::string& file, std::string_view section, std::string_view key, const SendList& list,
                   std::span<const FieldCandidate> candidates);
std::string JoinSendList(const SendList& list, std::span<const FieldCandidate> candidates);

// What the window shows of a kind: the positions not sent, in candidate
// order, and the sent ones in send order.
struct KindView {
    std::vector<int> available;
    std::vector<int> sent;
};
KindView ShowKind(const SendList& list, std::span<const FieldCandidate> candidates);

// The six lists between start and save, with what changed. Only the kinds
// the user changed are written back: a list the tool read cut keeps its
// stored text until the user changes that kind.
class SendSettings {
public:
    explicit SendSettings(std::string file) : file_(std::move(file)) {}
    // Reads all six lists; the kinds whose stored list was cut.
    std::vector<int> load();

    const SendList& list(int kind) const { return lists_[std::size_t(kind)]; }
    bool unsaved() const;

    // Appends the positions in the order given; those past the largest
    // list are left out and counted in the result.
    std::size_t moveIn(int kind, std::span<const int> positions);
    // Removes the first entry of each position.
    void moveOut(int kind, std::span<const int> positions);
    // Swaps the entry at index with the one before (up) or after it; false
    // when there is none.
    bool moveUp(int kind, std::size_t index);
    bool moveDown(int kind, std::size_t index);

    // Writes the changed kinds; false when a write failed (those kinds stay
    // unsaved).
    bool save();

private:
    void changed(int kind) { changed_[std::size_t(kind)] = true; }

    std::string file_;
    std::array<SendList, kKindCount> lists_;
    std::array<bool, kKindCount> changed_{};
};

}  // namespace tessary
