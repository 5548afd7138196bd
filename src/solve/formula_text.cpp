/*
 * Renders a formula tree as text in one of four styles: Unicode, LaTeX, the reader's own syntax,
 * or spoken words. One Printer walks the tree recursively, and each node kind has a method that
 * joins the texts of its children. Brackets are decided in one place: operand compares a child's
 * binding level with the least level its position needs, and wraps the child with group when it
 * binds more loosely. Words that differ by style go through word. A branch of zero or more turns
 * each "±" into the sign that branch takes. The free functions at the end map variable names to
 * each style.
 */
#include "solve/formula_text.h"

#include "solve/typed_text.h"

#include <charconv>
#include <cmath>

namespace solve::formula {

namespace {

// Unicode and LaTeX are for display, Syntax is the text the reader takes back, and Spoken is for
// reading aloud.
enum class Style { Unicode, Latex, Syntax, Spoken };

// Binding strength, loosest first.
enum Level { SumLevel = 1, SignLevel, ProductLevel, PowerLevel, AtomLevel };

// The character written before a square root's argument in Unicode style.
constexpr char16_t Root = 0x221A;

// The shortest text that reads back to the same double: "0.5", "6.674e-11".
QString shortest(double v)
{
    char buffer[32];
    // With no format argument, to_chars writes the shortest form that reads back to the same
    // value. Large and small values come out with an exponent, such as "1e+21" or "6.674e-11", and
    // numberText takes that form apart. 32 characters is enough room for any double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// The magnitude limit keeps the later cast to long long in powerText in range.
bool isWhole(double v) { return v == std::floor(v) && std::abs(v) < 1e15; }

// Holds the style, the variable names and the branch for one rendering. It is built fresh by each
// public function below.
class Printer
{
public:
    Printer(Style style, const QStringList &names, int branch)
        : m_style(style), m_names(names), m_branch(branch)
    {
    }

    QString text(const Tree &t) const;

private:
    int level(const Tree &t) const;
    QString group(const QString &inner) const;
    // Brackets `t` when it binds more loosely than its position allows. For example, the right
    // side of a subtraction asks for SignLevel, so in a − (b + c) the sum, being at SumLevel, is
    // bracketed.
    QString operand(const Tree &t, int least) const
    {
        const QString s = text(t);
        return level(t) < least ? group(s) : s;
    }
    QString word(const char *unicode, const char *latex, const char *syntax,
                 const char *spoken) const;
    QString numberText(double v) const;
    QString name(int index) const;
    QString sum(const Tree &t) const;
    QString product(const Tree &t) const;
    QString quotient(const Tree &t) const;
    QString powerText(const Tree &t) const;
    QString callText(const Tree &t) const;
    // Reads bit `index` of the branch: with branch 2 (binary 10), the "±" with index 1 is written
    // as − and the one with index 0 as +.
    bool minus(const Tree &t) const
    {
        return ((static_cast<unsigned>(m_branch) >> t->index) & 1U) != 0;
    }

    Style m_style;
    // A reference, so the list must outlive the Printer. Each public function keeps both within
    // one call.
    const QStringList &m_names;
    int m_branch;
};

int Printer::level(const Tree &t) const
{
    switch (t->kind) {
    case Kind::Number:
        // Negative numbers, −0 included through signbit, carry a leading sign and bind like a
        // negation. A number written with an exponent, such as 6.674×10⁻¹¹, is really a product,
        // so it is bracketed where a product would be.
        if (t->value < 0 || std::signbit(t->value))
            return SignLevel;
        return shortest(t->value).contains(u'e') ? ProductLevel : AtomLevel;
    case Kind::Add:
    case Kind::Subtract:
    case Kind::PlusMinus:
        return SumLevel;
    case Kind::Negate:
    case Kind::SignPlusMinus:
        return SignLevel;
    case Kind::Multiply:
        return ProductLevel;
    case Kind::Divide:
        // In LaTeX a quotient is drawn as \frac, which groups itself and so never needs brackets.
        return m_style == Style::Latex ? AtomLevel : ProductLevel;
    case Kind::Power:
        return PowerLevel;
    default:
        return AtomLevel;
    }
}

QString Printer::group(const QString &inner) const
{
    switch (m_style) {
    case Style::Latex:
        return QStringLiteral("\\left(") + inner + QStringLiteral("\\right)");
    case Style::Spoken:
        return QStringLiteral("open bracket ") + inner + QStringLiteral(" close bracket");
    default:
        return QLatin1Char('(') + inner + QLatin1Char(')');
    }
}

QString Printer::word(const char *unicode, const char *latex, const char *syntax,
                      const char *spoken) const
{
    switch (m_style) {
    case Style::Unicode:
        return QString::fromUtf8(unicode);
    case Style::Latex:
        return QString::fromUtf8(latex);
    case Style::Syntax:
        return QString::fromUtf8(syntax);
    default:
        return QString::fromUtf8(spoken);
    }
}

QString Printer::numberText(double v) const
{
    // The sign is split off before formatting, so the exponent form only ever sees a positive
    // mantissa.
    QString s = shortest(std::abs(v));
    const QString sign = v < 0 || std::signbit(v) ? word("−", "-", "-", "minus ") : QString();
    const qsizetype e = s.indexOf(u'e');
    // Syntax keeps to_chars' "e" form unchanged, because that form reads back. The other styles
    // rewrite it as a power of ten.
    if (m_style == Style::Syntax || e < 0)
        return sign + s;
    const QString mantissa = s.left(e);
    QString exponent = s.mid(e + 1);
    // to_chars writes "e+21" for large values; the "+" is dropped before the exponent is set as a
    // superscript or power.
    if (exponent.startsWith(u'+'))
        exponent.remove(0, 1);
    switch (m_style) {
    case Style::Unicode:
        // A mantissa of exactly 1 is left out: 1e+21 becomes "10" with the superscript exponent,
        // and 2.5e-3 becomes "2.5×10" with the superscript "-3".
        return sign + (mantissa == u"1" ? QString() : mantissa + QChar(TimesSign)) +
               QStringLiteral("10") + superscriptText(exponent);
    case Style::Latex:
        return sign + (mantissa == u"1" ? QString() : mantissa + QStringLiteral(" \\times ")) +
               QStringLiteral("10^{") + exponent + QLatin1Char('}');
    default:
        // Spoken: 6.674e-11 becomes "6.674 times 10 to the power minus 11".
        exponent.replace(u'-', QStringLiteral("minus "));
        return sign + (mantissa == u"1" ? QString() : mantissa + QStringLiteral(" times ")) +
               QStringLiteral("10 to the power ") + exponent;
    }
}

QString Printer::name(int index) const
{
    const QString &n = m_names.at(index);
    switch (m_style) {
    case Style::Latex:
        return latexName(n);
    case Style::Spoken:
        return spokenName(n);
    default:
        return n;
    }
}

QString Printer::text(const Tree &t) const
{
    switch (t->kind) {
    case Kind::Number:
        return numberText(t->value);
    case Kind::Pi:
        // In Syntax, writing "pi" would read back as the variable of that name when one exists, so
        // the value is written in digits instead. The same applies to e just below.
        if (m_style == Style::Syntax && m_names.contains(QStringLiteral("pi")))
            return QStringLiteral("3.141592653589793");
        return word("π", "\\pi", "pi", "pi");
    case Kind::E:
        if (m_style == Style::Syntax && m_names.contains(QStringLiteral("e")))
            return QStringLiteral("2.718281828459045");
        return QStringLiteral("e");
    case Kind::Variable:
        return name(t->index);
    case Kind::Negate:
        return word("−", "-", "-", "minus ") + operand(t->a, ProductLevel);
    case Kind::SignPlusMinus:
        // Only unicodeText passes a branch of zero or more. The other styles always receive −1 and
        // so always show "±".
        if (m_branch >= 0)
            return (minus(t) ? QChar(MinusSign) : QChar(u'+')) + operand(t->a, ProductLevel);
        return word("±", "\\pm ", "±", "plus or minus ") + operand(t->a, ProductLevel);
    case Kind::Add:
    case Kind::Subtract:
    case Kind::PlusMinus:
        return sum(t);
    case Kind::Multiply:
        return product(t);
    case Kind::Divide:
        return quotient(t);
    case Kind::Power:
        return powerText(t);
    case Kind::Call:
        return callText(t);
    }
    return QString();
}

QString Printer::sum(const Tree &t) const
{
    QString op;
    if (t->kind == Kind::Add)
        op = word(" + ", " + ", " + ", " plus ");
    else if (t->kind == Kind::Subtract)
        op = word(" − ", " - ", " - ", " minus ");
    else if (m_branch >= 0)
        op = minus(t) ? QStringLiteral(" − ") : QStringLiteral(" + ");
    else
        op = word(" ± ", " \\pm ", " ± ", " plus or minus ");
    // The left operand of any sum needs only SumLevel, since a + b + c reads left to right. The
    // right operand of a subtraction or "±" must be at least SignLevel, so that a − (b − c) keeps
    // its brackets.
    const int right = t->kind == Kind::Add ? SumLevel : SignLevel;
    return operand(t->a, SumLevel) + op + operand(t->b, right);
}

QString Printer::product(const Tree &t) const
{
    // The left factor may be a signed term ("−a·b"), but a signed right factor is bracketed
    // ("a·(−b)").
    const QString a = operand(t->a, SignLevel);
    const QString b = operand(t->b, ProductLevel);
    // A number against what follows it, as written by hand: "2E", "4π".
    const bool numberFirst = t->a->kind == Kind::Number && level(t->a) == AtomLevel &&
                             t->b->kind != Kind::Number && level(t->b) >= PowerLevel;
    switch (m_style) {
    case Style::Unicode:
        return a + (numberFirst ? QString() : QString(QChar(MiddleDot))) + b;
    case Style::Latex:
        return a +
               (numberFirst || t->b->kind != Kind::Number ? QStringLiteral(" ")
                                                          : QStringLiteral(" \\cdot ")) +
               b;
    case Style::Syntax:
        return a + QLatin1Char('*') + b;
    default:
        return a + (numberFirst ? QStringLiteral(" ") : QStringLiteral(" times ")) + b;
    }
}

QString Printer::quotient(const Tree &t) const
{
    // \frac groups both parts, so numerator and denominator are written without brackets.
    if (m_style == Style::Latex)
        return QStringLiteral("\\frac{") + text(t->a) + QStringLiteral("}{") + text(t->b) +
               QLatin1Char('}');
    const QString over = m_style == Style::Spoken ? QStringLiteral(" over ") : QStringLiteral("/");
    // The denominator must bind at least as tightly as a power, so a/(b·c) and a/(b/c) keep their
    // brackets.
    return operand(t->a, SignLevel) + over + operand(t->b, PowerLevel);
}

QString Printer::powerText(const Tree &t) const
{
    // Any base that is not an atom is bracketed: (x + 1)², (−x)².
    const QString base = operand(t->a, AtomLevel);
    const Tree &e = t->b;
    const bool number = e->kind == Kind::Number;
    const double k = number ? e->value : 0;
    switch (m_style) {
    case Style::Unicode:
        // Whole exponents, negative ones included, become superscripts. An exponent whose
        // reciprocal is whole, such as 0.5 where 1/0.5 = 2, is written as "^(1/2)". Other numbers
        // get a plain caret.
        if (number && isWhole(k))
            return base + superscriptOf(static_cast<long long>(k));
        if (number && k > 0 && isWhole(1 / k))
            return base + QStringLiteral("^(1/") + QString::number(static_cast<long long>(1 / k)) +
                   QLatin1Char(')');
        return base + QLatin1Char('^') + operand(e, AtomLevel);
    case Style::Latex:
        return QLatin1Char('{') + base + QStringLiteral("}^{") + text(e) + QLatin1Char('}');
    case Style::Syntax:
        return base + QLatin1Char('^') + operand(e, AtomLevel);
    default:
        // Only exponents 2 and 3 have their own spoken words. Every other exponent is read as "to
        // the power".
        if (number && k == 2)
            return base + QStringLiteral(" squared");
        if (number && k == 3)
            return base + QStringLiteral(" cubed");
        return base + QStringLiteral(" to the power ") + operand(e, AtomLevel);
    }
}

// Each function as the three styles write it.
struct FunctionWords
{
    const char *name, *latex, *spoken;
};

// Rows are found by comparing `name` with functionName, so the order of rows does not matter. The
// empty LaTeX entry for abs is never read, because callText draws bars for abs first.
const FunctionWords Words[] = {
    {"sqrt", "\\sqrt", "the square root of"},
    {"exp", "\\exp", "the exponential of"},
    {"ln", "\\ln", "the natural logarithm of"},
    {"log", "\\log_{10}", "the common logarithm of"},
    {"sin", "\\sin", "sine of"},
    {"cos", "\\cos", "cosine of"},
    {"tan", "\\tan", "tangent of"},
    {"asin", "\\arcsin", "arcsine of"},
    {"acos", "\\arccos", "arccosine of"},
    {"atan", "\\arctan", "arctangent of"},
    {"abs", "", "the absolute value of"},
    {"sinh", "\\sinh", "hyperbolic sine of"},
    {"cosh", "\\cosh", "hyperbolic cosine of"},
    {"tanh", "\\tanh", "hyperbolic tangent of"},
    {"asinh", "\\operatorname{arsinh}", "inverse hyperbolic sine of"},
    {"acosh", "\\operatorname{arcosh}", "inverse hyperbolic cosine of"},
    {"atanh", "\\operatorname{artanh}", "inverse hyperbolic tangent of"},
};

QString Printer::callText(const Tree &t) const
{
    const QString fname = functionName(t->function);
    const FunctionWords *w = nullptr;
    // When no row matches, w stays null. LaTeX then falls back to \operatorname with the plain
    // name, and speech reads the plain name.
    for (const FunctionWords &row : Words)
        if (fname == QLatin1String(row.name))
            w = &row;
    const QString inner = text(t->a);
    const bool sqrt = t->function == Function::Sqrt;
    const bool abs = t->function == Function::Abs;
    switch (m_style) {
    case Style::Unicode:
        if (sqrt)
            return QChar(Root) + (level(t->a) == AtomLevel ? inner : group(inner));
        if (abs)
            return QLatin1Char('|') + inner + QLatin1Char('|');
        return fname + group(inner);
    case Style::Latex:
        if (sqrt)
            return QStringLiteral("\\sqrt{") + inner + QLatin1Char('}');
        if (abs)
            return QStringLiteral("\\left|") + inner + QStringLiteral("\\right|");
        return (w ? QString::fromUtf8(w->latex)
                  : QStringLiteral("\\operatorname{") + fname + QLatin1Char('}')) +
               group(inner);
    case Style::Syntax:
        return fname + QLatin1Char('(') + inner + QLatin1Char(')');
    default:
        return (w ? QString::fromUtf8(w->spoken) : fname) + QLatin1Char(' ') +
               (level(t->a) == AtomLevel ? inner : group(inner));
    }
}

struct Greek
{
    const char *name;
    char16_t letter;
};

// Each row pairs a Greek letter's name with its letter. latexPart accepts either form.
const Greek Letters[] = {
    {"alpha", 0x3B1},  {"beta", 0x3B2},   {"gamma", 0x3B3}, {"delta", 0x3B4},   {"epsilon", 0x3B5},
    {"zeta", 0x3B6},   {"eta", 0x3B7},    {"theta", 0x3B8}, {"iota", 0x3B9},    {"kappa", 0x3BA},
    {"lambda", 0x3BB}, {"mu", 0x3BC},     {"nu", 0x3BD},    {"xi", 0x3BE},      {"pi", 0x3C0},
    {"rho", 0x3C1},    {"sigma", 0x3C3},  {"tau", 0x3C4},   {"upsilon", 0x3C5}, {"phi", 0x3C6},
    {"chi", 0x3C7},    {"psi", 0x3C8},    {"omega", 0x3C9}, {"Gamma", 0x393},   {"Delta", 0x394},
    {"Theta", 0x398},  {"Lambda", 0x39B}, {"Xi", 0x39E},    {"Pi", 0x3A0},      {"Sigma", 0x3A3},
    {"Phi", 0x3A6},    {"Psi", 0x3A8},    {"Omega", 0x3A9},
};

// Turns one part of a name into LaTeX. A Greek name or letter becomes its control word ("alpha"
// and the letter itself both become \alpha). A single other character stays as it is. A longer
// part is set upright, with underscores escaped because LaTeX would read them as subscripts.
QString latexPart(const QString &part)
{
    for (const Greek &g : Letters)
        if (part == QLatin1String(g.name) || part == QString(QChar(g.letter)))
            return QLatin1Char('\\') + QLatin1String(g.name);
    if (part.size() <= 1)
        return part;
    return QStringLiteral("\\mathrm{") + QString(part).replace(u'_', QStringLiteral("\\_")) +
           QLatin1Char('}');
}

} // namespace

QString unicodeText(const Tree &t, const QStringList &names, int branch)
{
    return Printer(Style::Unicode, names, branch).text(t);
}

QString latexText(const Tree &t, const QStringList &names)
{
    return Printer(Style::Latex, names, -1).text(t);
}

QString syntaxText(const Tree &t, const QStringList &names)
{
    return Printer(Style::Syntax, names, -1).text(t);
}

QString spokenText(const Tree &t, const QStringList &names)
{
    return Printer(Style::Spoken, names, -1).text(t);
}

QString unicodeName(const QString &name) { return name; }

QString latexName(const QString &name)
{
    // "omega_0" → \omega_{0}; "x1" → x_{1}; "kb" → \mathrm{kb}
    qsizetype split = name.indexOf(u'_');
    // A name with an underscore after its first character splits there. "omega_0" gives split 5
    // and subscript "0", so the result is \omega_{0}. Only the first underscore splits; later ones
    // stay in the subscript and latexPart escapes them.
    qsizetype subStart = split + 1;
    if (split <= 0) {
        split = name.size();
        // With no such underscore, trailing digits become the subscript, but the first character
        // always stays in the base. "x1" gives split 1, so the result is x_{1}. "12" gives split 1
        // as well, so the result is 1_{2}.
        while (split > 1 && name[split - 1].isDigit())
            --split;
        subStart = split;
    }
    QString base = latexPart(name.left(split));
    const QString sub = name.mid(subStart);
    if (sub.isEmpty())
        return base;
    return base + QStringLiteral("_{") + latexPart(sub) + QLatin1Char('}');
}

// Spoken: each underscore becomes a space, so "omega_0" is read "omega 0".
QString spokenName(const QString &name) { return QString(name).replace(u'_', u' '); }

} // namespace solve::formula
