// Recursive-descent evaluation of the compute expressions of label fields.
// Only + - * / and parentheses have a value; ^ < > ! and the bar pair are read
// so that an expression using them is refused as a whole rather than misread.
#include "calc/yvcalc.h"

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The expression buffer has always held 200 bytes with its terminator.
constexpr std::size_t kBufferSize = 200;

// Two-operand levels from the lowest precedence up; each is left-associative.
constexpr std::string_view kLevels[] = {"+-", "*/", "^", "<>"};

// Overflow: a step whose value leaves the double range, which no label
// field could print.
enum class Fault { None, DivisionByZero, NotEvaluable, Overflow };

struct SyntaxError {};

double parseDecimal(const std::string& text)
{
    // The decimal point is "." whatever locale the calling program has set.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

class Evaluator {
public:
    explicit Evaluator(std::string_view text) : text_(text) {}

    // The value of the whole text, or nothing when it is no expression.
    std::optional<double> run()
    {
        try {
            double value = level(0);
            if (pos_ != text_.size()) return std::nullopt;
            return value;
        } catch (const SyntaxError&) {
            return std::nullopt;
        }
    }
    Fault fault() const { return fault_; }

private:
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    void skipBlanks()
    {
        while (peek() == ' ') ++pos_;
    }
    void expect(char c)
    {
        if (peek() != c) throw SyntaxError{};
        ++pos_;
    }
    void setFault(Fault f)
    {
        if (fault_ == Fault::None) fault_ = f;
    }

    // Operators are looked for right where the previous item ended: a blank
    // after ")" ends the expression.
    double level(std::size_t i)
    {
        if (i == std::size(kLevels)) return prefix();
        double left = level(i + 1);
        while (peek() != '\0' && kLevels[i].find(peek()) != std::string_view::npos) {
            char op = text_[pos_++];
            left = apply(op, left, level(i + 1));
            if (!std::isfinite(left)) setFault(Fault::Overflow);
        }
        return left;
    }

    double apply(char op, double left, double right)
    {
        switch (op) {
            case '+':
                return left + right;
            case '-':
                return left - right;
            case '*':
                return left * right;
            case '/':
                if (right == 0) setFault(Fault::DivisionByZero);
                return left / right;
            default:
                setFault(Fault::NotEvaluable);
                return 0;
        }
    }

    double prefix()
    {
        if (peek() != '!') return operand();
        ++pos_;
        prefix();
        setFault(Fault::NotEvaluable);
        return 0;
    }

    // Negation takes the operand right behind it only: -2+3 is 1.
    double operand()
    {
        skipBlanks();
        const char c = peek();
        if (c == '-') {
            ++pos_;
            return -1.0 * operand();
        }
        if (c == '(' || c == '|') {
            ++pos_;
            double inner = level(0);
            expect(c == '(' ? ')' : '|');
            if (c == '(') return inner;
            setFault(Fault::NotEvaluable);
            return 0;
        }
        if (isDigit(c)) return number();
        throw SyntaxError{};
    }

    // Digits and points, then an exponent: "e" or "E", one digit or sign,
    // further digits. Blanks around a number are skipped.
    double number()
    {
        const std::size_t start = pos_;
        int points = 0;
        while (isDigit(peek()) || peek() == '.') points += text_[pos_++] == '.';
        if (points > 1) throw SyntaxError{};
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (isDigit(peek()) || peek() == '+' || peek() == '-') ++pos_;
            while (isDigit(peek())) ++pos_;
        }
        double value = parseDecimal(std::string(text_.substr(start, pos_ - start)));
        if (!std::isfinite(value)) throw SyntaxError{};  // 1e999 is no number
        skipBlanks();
        return value;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    Fault fault_ = Fault::None;
};

}  // namespace

extern "C" int TextCal(const char* expression, double* result)
{
    if (!result) return 0;
    *result = 0;
    if (!expression) return 0;
    const std::size_t length = strnlen(expression, kBufferSize);
    if (length == 0 || length >= kBufferSize) return 0;

    Evaluator evaluator(std::string_view(expression, length));
    std::optional<double> value = evaluator.run();
    if (!value || evaluator.fault() != Fault::None) return 0;
    *result = *value;
    return 1;
}
