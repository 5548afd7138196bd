/*
 * Turns one equation string into LaTeX math with a small recursive scanner. latexMath trims the
 * text and hands it to a MathWriter, whose run loop walks the characters once: digits go to
 * number, letters and underscores to name, and everything else to symbol, while runs of white
 * space collapse to one space. A caret calls operand to take what follows as the exponent. Both
 * sqrt(...) and a parenthesised exponent start a new MathWriter on the inner text, one level
 * deeper, and closing stops pairing parentheses at kDeepest, so deeper groups are written
 * character by character.
 */
#include "exchange/report_formats.h"

#include <array>

// Equations as LaTeX math. The reading is forgiving: it looks at names, numbers, operators,
// powers and square roots, and sets anything else as text, so that the output always compiles.
namespace exchange {

namespace {

// Names that become a command by a leading backslash. The match is exact and case-sensitive on the
// whole name, so "Alpha" is not listed and is set as an italic word.
constexpr std::array<const char *, 35> kGreek = {
    "alpha",   "beta",   "gamma", "delta",   "epsilon", "zeta",  "eta",   "theta", "iota",
    "kappa",   "lambda", "mu",    "nu",      "xi",      "pi",    "rho",   "sigma", "tau",
    "upsilon", "phi",    "chi",   "psi",     "omega",   "Gamma", "Delta", "Theta", "Lambda",
    "Xi",      "Pi",     "Sigma", "Upsilon", "Phi",     "Psi",   "Omega", "varphi"};
// Set as upright function commands with a trailing space, so "sin x" gives "\sin x". The whole
// name is checked before any underscore split, so "sin_1" is not a function.
constexpr std::array<const char *, 13> kFunctions = {"sin",    "cos",    "tan",  "exp",  "ln",
                                                     "log",    "sinh",   "cosh", "tanh", "arcsin",
                                                     "arccos", "arctan", "cot"};
// Nested parentheses beyond this are set as they stand.
constexpr int kDeepest = 32;

// Only ASCII letters start a name, since QChar::isLetter alone would take accented letters too.
// Those reach symbolMath instead, where, for example, é is set as \text{é}.
bool isNameStart(QChar c) { return (c.unicode() < 0x80 && c.isLetter()) || c == u'_'; }
bool isNamePart(QChar c) { return isNameStart(c) || (c.unicode() < 0x80 && c.isDigit()); }
// ASCII digits only, unlike QChar::isDigit, which would take digits of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

template <std::size_t N> bool listed(const std::array<const char *, N> &list, QStringView name)
{
    for (const char *item : list)
        if (name == QLatin1StringView(item))
            return true;
    return false;
}

// Greek names become commands, one character stays bare ("m"), and longer names become one italic
// word, so "mass" gives \mathit{mass} rather than a product of four letters.
QString namePart(QStringView name)
{
    if (listed(kGreek, name))
        return u'\\' + name.toString();
    if (name.size() == 1)
        return name.toString();
    return QStringLiteral("\\mathit{") + latexText(name.toString()) + u'}';
}

// A name; "v_max" is v with the subscript "max".
QString nameMath(QStringView name)
{
    if (listed(kFunctions, name))
        return u'\\' + name.toString() + u' ';
    // Only the first underscore splits: "v_max_1" has base "v" and subscript "max_1", which
    // latexText sets as \mathrm{max\_1}.
    const qsizetype low = name.indexOf(u'_');
    if (low == -1)
        return namePart(name);
    // With a leading or trailing underscore ("_x", "x_") there is no base or no subscript, so the
    // whole name is set as italic text with its underscore escaped.
    if (low == 0 || low == name.size() - 1)
        return QStringLiteral("\\mathit{") + latexText(name.toString()) + u'}';
    const QStringView sub = name.mid(low + 1);
    // A one-character subscript is bare and a longer one is upright: "v_max" gives
    // v_{\mathrm{max}}, and "omega_0" gives \omega_{0}, because the base goes through namePart.
    const QString subMath = sub.size() == 1
                                ? sub.toString()
                                : QStringLiteral("\\mathrm{") + latexText(sub.toString()) + u'}';
    return namePart(name.left(low)) + QStringLiteral("_{") + subMath + u'}';
}

// The characters of the code page beyond ASCII that are math.
QString symbolMath(QChar c)
{
    // The Latin-1 superscripts become powers (² gives ^{2}) and the degree sign becomes ^{\circ}.
    // Any other character beyond ASCII is set as text, where latexText turns 0x80 to 0x9F into
    // '?'.
    switch (c.unicode()) {
    case 0xB5:
        return QStringLiteral("\\mu ");
    case 0xB2:
        return QStringLiteral("^{2}");
    case 0xB3:
        return QStringLiteral("^{3}");
    case 0xB9:
        return QStringLiteral("^{1}");
    case 0xB7:
        return QStringLiteral("\\cdot ");
    case 0xD7:
        return QStringLiteral("\\times ");
    case 0xF7:
        return QStringLiteral("\\div ");
    case 0xB0:
        return QStringLiteral("^{\\circ}");
    case 0xB1:
        return QStringLiteral("\\pm ");
    default:
        return QStringLiteral("\\text{") + latexText(QString(c)) + u'}';
    }
}

// Reads m_s from m_i forward. m_i only moves ahead, except when a caret finds no operand. m_depth
// counts how deeply this writer is nested inside sqrt or exponent groups.
class MathWriter
{
public:
    MathWriter(QStringView text, int depth) : m_s(text), m_depth(depth) {}
    QString run();

private:
    // Past the end this gives a null QChar, which is no digit, letter or tested symbol, so every
    // lookahead and scanning loop stops there without reading out of range.
    QChar at(qsizetype i) const { return i < m_s.size() ? m_s.at(i) : QChar(); }
    qsizetype closing(qsizetype open) const;
    QString operand();
    QString number();
    QString name();
    QString symbol();

    QStringView m_s;
    int m_depth;
    qsizetype m_i = 0;
};

// Gives the index of the ')' that matches the '(' at `open`, counting depth from that character.
// It gives -1 when the group is unbalanced or when this writer is already at kDeepest; the caller
// then leaves the '(' to symbol, which writes it as it stands.
qsizetype MathWriter::closing(qsizetype open) const
{
    if (m_depth >= kDeepest)
        return -1;
    int depth = 0;
    for (qsizetype i = open; i < m_s.size(); ++i) {
        depth += m_s.at(i) == u'(' ? 1 : m_s.at(i) == u')' ? -1 : 0;
        if (depth == 0)
            return i;
    }
    return -1;
}

// Digits and dots are kept as they stand, so "1.2.3" stays whole. An exponent is taken only when e
// or E is followed by an optional sign and at least one digit: "6.02e23" gives "6.02\times
// 10^{23}" and "2e-3" gives "2\times 10^{-3}". For "2e" or "2ex", m_i stays on the e, which then
// starts a name.
QString MathWriter::number()
{
    const qsizetype start = m_i;
    while (isDigit(at(m_i)) || at(m_i) == u'.')
        ++m_i;
    QString out = m_s.mid(start, m_i - start).toString();
    const qsizetype e = m_i;
    // d skips one sign after the e, if there is one. The sign is kept in the exponent because the
    // mid below starts at e + 1.
    qsizetype d = e + 1 + ((at(e + 1) == u'-' || at(e + 1) == u'+') ? 1 : 0);
    if ((at(e) == u'e' || at(e) == u'E') && isDigit(at(d))) {
        while (isDigit(at(d)))
            ++d;
        out += QStringLiteral("\\times 10^{") + m_s.mid(e + 1, d - e - 1).toString() + u'}';
        m_i = d;
    }
    return out;
}

// Reads the whole name, then looks past any spaces for a '('. Only "sqrt" with a matched group
// takes that group, so "sqrt(x^2)" gives \sqrt{x^{2}}. Any other name leaves m_i just after
// itself, so the spaces and parentheses of "sin (x)" are written by run. A bare "sqrt" gives
// \mathit{sqrt}.
QString MathWriter::name()
{
    const qsizetype start = m_i;
    while (isNamePart(at(m_i)))
        ++m_i;
    const QStringView n = m_s.mid(start, m_i - start);
    qsizetype open = m_i;
    while (at(open) == u' ')
        ++open;
    const qsizetype close = at(open) == u'(' ? closing(open) : -1;
    if (n == u"sqrt" && close != -1) {
        m_i = close + 1;
        return QStringLiteral("\\sqrt{") +
               MathWriter(m_s.mid(open + 1, close - open - 1), m_depth + 1).run() + u'}';
    }
    return nameMath(n);
}

// What a power applies to: a sign and a number, a name or a group in parentheses.
QString MathWriter::operand()
{
    while (at(m_i) == u' ')
        ++m_i;
    QString sign;
    if (at(m_i) == u'-' || at(m_i) == u'+')
        sign = m_s.at(m_i++);
    const QChar c = at(m_i);
    if (isDigit(c))
        return sign + number();
    if (isNameStart(c))
        return sign + name();
    const qsizetype close = c == u'(' ? closing(m_i) : -1;
    if (close == -1)
        return {};
    const QString inner = MathWriter(m_s.mid(m_i + 1, close - m_i - 1), m_depth + 1).run();
    m_i = close + 1;
    return sign + inner;
}

// The two-character comparisons are tried first: "<=" gives \le, ">=" gives \ge, "!=" gives \ne,
// and "==" gives a single "=".
QString MathWriter::symbol()
{
    const QChar c = m_s.at(m_i++);
    const QChar next = at(m_i);
    if (next == u'=' && (c == u'<' || c == u'>' || c == u'!' || c == u'=')) {
        ++m_i;
        return c == u'<'   ? QStringLiteral("\\le ")
               : c == u'>' ? QStringLiteral("\\ge ")
               : c == u'!' ? QStringLiteral("\\ne ")
                           : QStringLiteral("=");
    }
    switch (c.unicode()) {
    case u'*':
        return QStringLiteral("\\cdot ");
    // Without an operand, m_i goes back to just after the caret and an empty \hat{} is written so
    // that the output still compiles: "x^" gives x\hat{}.
    case u'^': {
        const qsizetype back = m_i;
        const QString power = operand();
        if (!power.isEmpty())
            return QStringLiteral("^{") + power + u'}';
        m_i = back;
        return QStringLiteral("\\hat{}");
    }
    case u'{':
    case u'}':
    case u'#':
    case u'$':
    case u'%':
    case u'&':
    case u'_':
        return u'\\' + QString(c);
    case u'\\':
        return QStringLiteral("\\backslash ");
    case u'~':
        return QStringLiteral("\\sim ");
    case u'"':
    case u'`':
        return QStringLiteral("\\text{") + latexText(QString(c)) + u'}';
    default:
        // Other ASCII, such as + - / = ( ) [ ], is written as it stands. Characters beyond ASCII
        // go to symbolMath.
        return c.unicode() < 0x80 ? QString(c) : symbolMath(c);
    }
}

QString MathWriter::run()
{
    QString out;
    while (m_i < m_s.size()) {
        const QChar c = m_s.at(m_i);
        if (c.isSpace()) {
            out += u' ';
            while (m_i < m_s.size() && m_s.at(m_i).isSpace())
                ++m_i;
        } else if (isDigit(c) || (c == u'.' && isDigit(at(m_i + 1)))) {
            out += number();
        } else if (isNameStart(c)) {
            out += name();
        } else {
            out += symbol();
        }
    }
    return out;
}

} // namespace

QString latexMath(const QString &equation)
{
    // Trimming first keeps outer spaces from becoming a space in the output. An empty or blank
    // equation gives an empty string, which writeLatex uses to leave the cell empty.
    return MathWriter(QStringView(equation).trimmed(), 0).run();
}

} // namespace exchange
