#pragma once

#include "solve/equation.h"

#include <QString>
#include <QStringList>

namespace solve {

// Reads the typed syntax into an Equation. Juxtaposed factors multiply: "2 pi r", "n R T",
// "P(1 + r/n)". A factor written against the one before it, without a space, binds more
// tightly than "/": "-b/2a" is −b/(2a), while "1/2 m v^2" is (1/2)·m·v². A number never
// follows another factor without an operator ("x 2", "(a)2"): that would be a guess.
class EquationReader
{
public:
    EquationReader(const QString &text, const QStringList &variableNames);
    Equation read();

private:
    struct Token
    {
        enum Kind { End, Number, Name, Operator, SuperPower, Degree } kind = End;
        qsizetype start = 0;
        qsizetype end = 0;
        bool spaceBefore = false;
        char16_t op = 0;  // + - * / ^ ± ( ) =
        double value = 0; // a number, or the power of ² ³ ¹
        QString name;
    };

    void tokenize();
    [[noreturn]] void failAt(const Token &t, const QString &why = QString()) const;

    const Token &peek() const { return m_tokens[m_pos]; }
    bool isOp(char16_t op) const { return peek().kind == Token::Operator && peek().op == op; }
    bool startsOperand(const Token &t) const;

    void readSum(Program &p);
    void readProduct(Program &p);
    void readUnary(Program &p);
    void readGroup(Program &p);
    void readPower(Program &p);
    void readExponent(Program &p);
    void readPostfix(Program &p);
    void readAtom(Program &p);
    void readParenthesised(Program &p);
    int plusMinusIndex(const Token &t);

    const QString &m_text;
    const QStringList &m_defined;
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    Equation m_equation;
};

} // namespace solve
