#pragma once

#include <QString>

#include <array>

namespace solve {

// The powers of the seven SI base units a quantity is made of (m, kg, s, A, K, mol, cd). Angles
// count as plain numbers. Powers are real numbers because sqrt(L/g) and x^1.5 are allowed.
class Dimension
{
public:
    static constexpr int BaseCount = 7;
    enum Base { Length, Mass, Time, Current, Temperature, Amount, Luminosity };

    Dimension() = default;
    static Dimension of(Base base, double power = 1.0);

    double power(Base base) const { return m_powers[static_cast<std::size_t>(base)]; }
    bool isPlainNumber() const;

    Dimension operator*(const Dimension &other) const;
    Dimension operator/(const Dimension &other) const;
    Dimension pow(double exponent) const;
    // Powers that agree to within rounding (a square root squared) are the same.
    bool operator==(const Dimension &other) const;

    // The coherent SI unit: a named one where there is one ("J", "Pa"), else a product of base
    // units ("kg·m²/s²"); empty for a plain number.
    QString siText() const;
    // The kind after "is" in a sentence: "a resistance", "mass", "a plain number"; "" when it has
    // no name.
    QString kindWithArticle() const;
    // The kind as it follows "to" in a sentence: "a speed", "mass", "a quantity in kg·m^4".
    QString kindPhrase(const QString &unitText) const;

private:
    std::array<double, BaseCount> m_powers{};
};

} // namespace solve
