/*
 * Reads equation text in two passes. tokenize splits the text into numbers, names, superscript
 * powers, degree signs and operators, and records whether whitespace came before each token. A
 * recursive descent then appends postfix steps to the left and right Programs and records
 * variables in order of first appearance. From loosest to tightest the levels are: sum, product
 * (explicit * or /, or a space before an operand), unary sign, juxtaposition without a space, "^",
 * postfix superscripts and degrees, and atoms. Every failure goes through failAt, which throws
 * SolveError quoting the text before the stopping token and marking that token.
 */
#include "solve/equation_reader.h"

#include "solve/number_text.h"
#include "solve/solve_error.h"
#include "solve/typed_text.h"

#include <numbers>

namespace solve {

namespace {

// The vulgar fractions ½, ¼ and ¾ are read as numbers, and π as pi.
constexpr char16_t Half = 0x00BD, Quarter = 0x00BC, ThreeQuarters = 0x00BE, Pi = 0x03C0;

// The powers written as one superscript digit after a factor: "r²", "x³".
constexpr int LowestSuperPower = 1, HighestSuperPower = 3;

// value is used by literals, superscript powers and degree scaling; index is used by variables and
// by the ± steps.
Step step(Step::Op op, double value = 0, int index = 0)
{
    Step s{op};
    s.value = value;
    s.index = index;
    return s;
}

} // namespace

Equation Equation::read(const QString &text, const QStringList &variableNames)
{
    return EquationReader(text, variableNames).read();
}

EquationReader::EquationReader(const QString &text, const QStringList &variableNames)
    : m_text(text), m_defined(variableNames)
{
}

void EquationReader::failAt(const Token &t, const QString &why) const
{
    // The message quotes the trimmed text before the stopping token, or the token itself when
    // nothing comes before it.
    const QString before = m_text.left(t.start).trimmed();
    // Only a text that is empty or all blank reaches End with nothing before it.
    const bool empty = before.isEmpty() && t.kind == Token::End;
    // The token where reading stopped; at the end, the place where something is missing.
    const TextSpan where{t.start,
                         t.kind == Token::End ? 0 : std::max<qsizetype>(1, t.end - t.start)};
    QString message = empty ? QStringLiteral("the equation is empty")
                      : before.isEmpty()
                          ? QStringLiteral("cannot read the equation at '%1'")
                                .arg(m_text.mid(where.start, where.length))
                          : QStringLiteral("cannot read the equation after '%1'").arg(before);
    if (!why.isEmpty())
        message += QStringLiteral(": ") + why;
    if (empty)
        throw SolveError(message); // nothing to mark
    throw SolveError(message, where);
}

void EquationReader::tokenize()
{
    // Whether whitespace came before a token decides later whether juxtaposition binds at the
    // product level or the tighter group level.
    bool space = false;
    for (qsizetype i = 0; i < m_text.size();) {
        const QChar c = m_text[i];
        if (c.isSpace()) {
            space = true;
            ++i;
            continue;
        }
        Token t;
        t.start = i;
        t.spaceBefore = space;
        space = false;
        if (const auto number = scanNumber(m_text, i)) {
            t.kind = Token::Number;
            t.value = number->value;
            t.end = i + number->length;
            // A number out of range is rejected at once, with the mark on that number alone.
            if (number->outOfRange)
                throw SolveError(QStringLiteral("the number %1 is too large or too small to use")
                                     .arg(m_text.mid(i, number->length)),
                                 TextSpan{i, number->length});
        } else if (c == QChar(Half) || c == QChar(Quarter) || c == QChar(ThreeQuarters)) {
            t.kind = Token::Number;
            t.value = c == QChar(Half) ? 0.5 : c == QChar(Quarter) ? 0.25 : 0.75;
            t.end = i + 1;
        } else if (isNameStart(c)) {
            t.kind = Token::Name;
            t.end = i + 1;
            while (t.end < m_text.size() && isNameCharacter(m_text[t.end]))
                ++t.end;
            t.name = m_text.mid(i, t.end - i);
        } else if (const int power = superscriptDigit(c);
                   power >= LowestSuperPower && power <= HighestSuperPower) {
            // Only ¹, ² and ³ become power tokens. Any other superscript digit reaches the
            // operator branch and fails there.
            t.kind = Token::SuperPower;
            t.value = power;
            t.end = i + 1;
        } else if (c == QChar(DegreeSign)) {
            t.kind = Token::Degree;
            t.end = i + 1;
        } else {
            t.kind = Token::Operator;
            t.end = i + 1;
            // "**" is checked before the times signs so that it becomes one power token rather
            // than two multiplications.
            if (c == u'*' && i + 1 < m_text.size() && m_text[i + 1] == u'*') {
                t.op = u'^'; // "**" as in programming languages
                t.end = i + 2;
            } else if (isTimesSign(c) && c != QChar(DotOperator)) { // '⋅' is no operator here
                t.op = u'*';
            } else if (c == u'/' || c == QChar(DivisionSign)) {
                t.op = u'/';
            } else if (isMinusSign(c)) {
                t.op = u'-';
            } else if (c == QChar(PlusMinusSign) || c == u'+' || c == u'^' || c == u'(' ||
                       c == u')' || c == u'=') {
                t.op = c.unicode();
            } else {
                if (c.isHighSurrogate() && i + 1 < m_text.size() && m_text[i + 1].isLowSurrogate())
                    t.end = i + 2; // a character beyond the first plane is one character
                failAt(t);
            }
        }
        // Advances by the token's own length: one or two characters, or a whole number or name.
        i = t.end;
        m_tokens.push_back(t);
    }
    // An End token at the text's size gives failAt a position after the last character.
    Token end;
    end.start = end.end = m_text.size();
    m_tokens.push_back(end);
}

Equation EquationReader::read()
{
    // The length check comes before tokenizing, which bounds how deep the recursive descent can
    // go.
    if (m_text.size() > Equation::MaxLength)
        throw SolveError(
            QStringLiteral("the equation is longer than %1 characters").arg(Equation::MaxLength));
    m_equation.m_text = m_text;
    tokenize();
    // An empty or blank text fails here with "the equation is empty".
    if (peek().kind == Token::End)
        failAt(peek());
    readSum(m_equation.m_left);
    if (isOp(u'=')) {
        ++m_pos;
        readSum(m_equation.m_right);
        if (isOp(u'='))
            failAt(peek(), QStringLiteral("an equation has one '='"));
    }
    // Anything left unread means the grammar stopped early. An unmatched ')' gets its own reason;
    // anything else gets none.
    if (isOp(u')'))
        failAt(peek(), QStringLiteral("this ')' closes nothing"));
    if (peek().kind != Token::End)
        failAt(peek());
    return m_equation;
}

bool EquationReader::startsOperand(const Token &t) const
{
    // Only a name or "(" can start an implicit product, so a number after an operand is left
    // unread and fails in read().
    return t.kind == Token::Name || (t.kind == Token::Operator && t.op == u'(');
}

int EquationReader::plusMinusIndex(const Token &t)
{
    // Each ± takes the next bit index in reading order. One beyond MaxPlusMinus is refused before
    // branchCount could grow.
    if (m_equation.m_plusMinusCount == Equation::MaxPlusMinus)
        failAt(t, QStringLiteral("at most %1 '±' can be solved").arg(Equation::MaxPlusMinus));
    return m_equation.m_plusMinusCount++;
}

void EquationReader::readSum(Program &p)
{
    // The operands' steps are appended before the operator's, which gives postfix order. The loop
    // makes a − b − c read as (a − b) − c.
    readProduct(p);
    while (isOp(u'+') || isOp(u'-') || isOp(PlusMinusSign)) {
        const Token t = m_tokens[m_pos++];
        readProduct(p);
        if (t.op == u'+')
            p.append(step(Step::Op::Add));
        else if (t.op == u'-')
            p.append(step(Step::Op::Subtract));
        else
            p.append(step(Step::Op::PlusMinus, 0, plusMinusIndex(t)));
    }
}

void EquationReader::readProduct(Program &p)
{
    readUnary(p);
    for (;;) {
        if (isOp(u'*') || isOp(u'/')) {
            const char16_t op = m_tokens[m_pos++].op;
            readUnary(p);
            p.append(step(op == u'*' ? Step::Op::Multiply : Step::Op::Divide));
        } else if (startsOperand(peek()) && peek().spaceBefore) {
            readGroup(p); // "n R T"
            p.append(step(Step::Op::Multiply));
        } else {
            return;
        }
    }
}

void EquationReader::readUnary(Program &p)
{
    // Signs nest through recursion, and a unary + appends no step. Because the sign is looser than
    // groups and powers, "-x^2" reads −(x²).
    if (isOp(u'-') || isOp(u'+') || isOp(PlusMinusSign)) {
        const Token t = m_tokens[m_pos++];
        readUnary(p);
        if (t.op == u'-')
            p.append(step(Step::Op::Negate));
        else if (t.op == PlusMinusSign)
            p.append(step(Step::Op::SignPlusMinus, 0, plusMinusIndex(t)));
        return;
    }
    readGroup(p);
}

void EquationReader::readGroup(Program &p)
{
    readPower(p);
    while (startsOperand(peek()) && !peek().spaceBefore) {
        readPower(p); // "2pi", "2a", "P(1 + r)", "(a)(b)", "r²h"
        p.append(step(Step::Op::Multiply));
    }
}

void EquationReader::readPower(Program &p)
{
    readPostfix(p);
    // Only one "^" is taken at this level; readExponent handles a chain to the right.
    if (isOp(u'^')) {
        ++m_pos;
        readExponent(p);
        p.append(step(Step::Op::Power));
    }
}

// The power after "^": a signed factor, itself perhaps raised ("9^9^9" is 9^(9^9)).
void EquationReader::readExponent(Program &p)
{
    // The exponent may carry its own sign, as in "x^-2". The Negate is appended after any nested
    // power, so "2^-3^2" reads 2^(−(3^2)).
    bool negative = false;
    if (isOp(u'-') || isOp(u'+'))
        negative = m_tokens[m_pos++].op == u'-';
    readPostfix(p);
    if (isOp(u'^')) {
        ++m_pos;
        readExponent(p);
        p.append(step(Step::Op::Power));
    }
    if (negative)
        p.append(step(Step::Op::Negate));
}

void EquationReader::readPostfix(Program &p)
{
    readAtom(p);
    for (;;) {
        // Superscripts and degree signs bind tightest and may follow one another, each applied to
        // everything read so far.
        if (peek().kind == Token::SuperPower)
            p.append(step(Step::Op::PowerConstant, peek().value));
        else if (peek().kind == Token::Degree)
            p.append(step(Step::Op::Scale, std::numbers::pi / 180));
        else
            return;
        ++m_pos;
    }
}

void EquationReader::readAtom(Program &p)
{
    const Token &t = peek();
    if (t.kind == Token::Number) {
        p.append(step(Step::Op::Number, t.value));
        ++m_pos;
        return;
    }
    if (t.kind == Token::Operator && t.op == u'(') {
        readParenthesised(p);
        return;
    }
    if (t.kind != Token::Name)
        failAt(t);

    const QString name = t.name;
    // A name the entry defines hides pi and e. It hides a function name too, unless "(" follows
    // it.
    const bool defined = m_defined.contains(name);
    ++m_pos;
    if (const auto function = functionNamed(name); function && (!defined || isOp(u'('))) {
        // A function name that the entry does not define must be followed by its argument in
        // parentheses.
        if (!isOp(u'('))
            failAt(peek(), QStringLiteral("%1 takes its value in parentheses").arg(name));
        readParenthesised(p);
        Step call = step(Step::Op::Call);
        call.function = *function;
        p.append(call);
        return;
    }
    if (!defined && (name == QStringLiteral("pi") || name == QString(QChar(Pi)))) {
        p.append(step(Step::Op::Number, std::numbers::pi));
        return;
    }
    if (!defined && name == QStringLiteral("e")) {
        p.append(step(Step::Op::Number, std::numbers::e));
        return;
    }
    // A repeated name reuses its first index, so the order of variables() is the order of first
    // appearance.
    qsizetype index = m_equation.m_variables.indexOf(name);
    if (index < 0) {
        index = m_equation.m_variables.size();
        m_equation.m_variables.append(name);
    }
    p.append(step(Step::Op::Variable, 0, static_cast<int>(index)));
}

void EquationReader::readParenthesised(Program &p)
{
    // Callers enter here only when the current token is "(".
    ++m_pos; // the "("
    readSum(p);
    // At the end of the text the reason given is the missing ')'; elsewhere failAt adds no reason.
    if (!isOp(u')'))
        failAt(peek(), peek().kind == Token::End ? QStringLiteral("a ')' is missing") : QString());
    ++m_pos;
}

} // namespace solve
