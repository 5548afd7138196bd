/*
 * Holds a fixed table of physical constants and looks them up by symbol, by name or by a
 * variable's written meaning. constants() turns the static rows into a list of Constant once, and
 * every lookup returns a pointer into that list. findConstant and constantOfMeaning put both the
 * text asked for and each row's spelling through plainSymbol or plainName before comparing.
 * constantOfRow also checks that the constant's unit has the dimension of the row's unit.
 */
#include "solve/constants.h"

#include "solve/number_text.h"
#include "solve/units.h"

#include <QLocale>

#include <cmath>
#include <numbers>

namespace solve {

namespace {

constexpr double Pi = std::numbers::pi;

// The constants that fix the SI (exact since 2019) and standard values fixed by agreement.
constexpr double SpeedOfLight = 299792458;
constexpr double Planck = 6.62607015e-34;
constexpr double Charge = 1.602176634e-19;
constexpr double Boltzmann = 1.380649e-23;
constexpr double Avogadro = 6.02214076e23;
constexpr double Atmosphere = 101325;
constexpr double IcePoint = 273.15;
// The roots of Wien's displacement laws: x = 5 (1 − e^−x) and x = 3 (1 − e^−x).
constexpr double WienWavelengthRoot = 4.965114231744276303;
constexpr double WienFrequencyRoot = 2.821439372122078893;

// Used twice, as ε0 itself and inside k_e = 1/(4π ε0), so both rows share one value.
const double Permittivity = 8.8541878188e-12;

// One row of the table: other names are separated by "|".
struct ConstantRow
{
    const char *symbol;
    const char *name;
    const char *otherNames;
    double value;
    const char *unitText;
    bool exact;
};

// These values are made from the exact ones above and defined ahead of kConstants. Namespace-scope
// variables in one file are initialised in order of definition, so each is set before the table
// copies it.
const double ReducedPlanck = Planck / (2 * Pi);
const double GasConstant = Avogadro * Boltzmann;
const double ConductanceQuantum = 2 * Charge * Charge / Planck;
const double Faraday = Avogadro * Charge;
const double MolarPlanck = Avogadro * Planck;
const double FirstRadiation = 2 * Pi * Planck * SpeedOfLight * SpeedOfLight;
const double SecondRadiation = Planck * SpeedOfLight / Boltzmann;
// Wien's b = c_2 / x, with x ≈ 4.965 the root of x = 5(1 − e^−x): 1.4388e-2 / 4.965 ≈ 2.898e-3 m
// K.
const double WienWavelength = SecondRadiation / WienWavelengthRoot;
// b' = x k / h with x ≈ 2.821: 2.821 × 1.380649e-23 / 6.62607015e-34 ≈ 5.879e10 Hz/K.
const double WienFrequency = WienFrequencyRoot * Boltzmann / Planck;
// Ideal-gas molar volume at 273.15 K and one atmosphere, R T / p: 8.314 × 273.15 / 101325 ≈
// 0.022414 m^3/mol.
const double MolarVolume = GasConstant * IcePoint / Atmosphere;
// σ = 2π^5 k^4 / (15 h^3 c^2), about 5.670e-8 W/(m^2 K^4).
const double StefanBoltzmann = 2 * std::pow(Pi, 5) * std::pow(Boltzmann, 4) /
                               (15 * std::pow(Planck, 3) * SpeedOfLight * SpeedOfLight);

// Every constant, as data: symbol, name, other names, value, unit, exact.
const ConstantRow kConstants[] = {
    // Universal
    {"c", "speed of light in vacuum", "speed of light|light speed|velocity of light", SpeedOfLight,
     "m/s", true},
    {"G", "Newtonian constant of gravitation",
     "gravitational constant|constant of gravitation|universal gravitational constant|gravitation "
     "constant",
     6.67430e-11, "m^3/(kg s^2)", false},
    {"h", "Planck constant", "planck's constant|planck", Planck, "J s", true},
    {"ħ", "reduced Planck constant", "hbar|h_bar|dirac constant", ReducedPlanck, "J s", true},
    {"ε0", "vacuum electric permittivity",
     "electric constant|vacuum permittivity|permittivity of free space|permittivity of "
     "vacuum|eps0|epsilon_0|epsilon0",
     Permittivity, "F/m", false},
    {"µ0", "vacuum magnetic permeability",
     "magnetic constant|vacuum permeability|permeability of free space|permeability of "
     "vacuum|mu0|mu_0",
     1.25663706127e-6, "N/A^2", false},
    {"Z0", "characteristic impedance of vacuum", "impedance of free space|z_0", 376.730313412,
     "ohm", false},
    {"k_e", "Coulomb constant", "coulomb's constant|electrostatic constant",
     1 / (4 * Pi * Permittivity), "N m^2/C^2", false},
    {"l_P", "Planck length", "", 1.616255e-35, "m", false},
    {"m_P", "Planck mass", "", 2.176434e-8, "kg", false},
    {"t_P", "Planck time", "", 5.391247e-44, "s", false},
    {"T_P", "Planck temperature", "", 1.416784e32, "K", false},
    // Electromagnetic
    {"e", "elementary charge", "charge of the electron|electron charge", Charge, "C", true},
    {"Φ0", "magnetic flux quantum", "flux quantum|phi_0|phi0", Planck / (2 * Charge), "Wb", true},
    {"G_0", "conductance quantum", "", ConductanceQuantum, "S", true},
    {"K_J", "Josephson constant", "", 2 * Charge / Planck, "Hz/V", true},
    {"R_K", "von Klitzing constant", "", Planck / (Charge * Charge), "ohm", true},
    {"µ_B", "Bohr magneton", "mu_b", 9.2740100657e-24, "J/T", false},
    {"µ_N", "nuclear magneton", "mu_n", 5.0507837393e-27, "J/T", false},
    // Atomic and nuclear
    {"α", "fine-structure constant", "fine structure constant|alpha", 7.2973525643e-3, "", false},
    {"α⁻¹", "inverse fine-structure constant", "inverse fine structure constant", 137.035999177, "",
     false},
    {"R∞", "Rydberg constant", "r_inf|rinf", 10973731.568157, "1/m", false},
    {"Ry", "Rydberg energy", "rydberg unit of energy", 2.1798723611030e-18, "J", false},
    {"a0", "Bohr radius", "a_0", 5.29177210544e-11, "m", false},
    {"E_h", "Hartree energy", "hartree", 4.3597447222060e-18, "J", false},
    {"ħ/E_h", "atomic unit of time", "", 2.4188843265864e-17, "s", false},
    {"m_e", "electron mass", "mass of the electron|electron rest mass", 9.1093837139e-31, "kg",
     false},
    {"m_ec²", "electron mass energy equivalent in MeV", "electron rest energy", 0.51099895069,
     "MeV", false},
    {"e/m_e", "electron charge to mass quotient", "electron charge to mass ratio",
     -1.75882000838e11, "C/kg", false},
    {"r_e", "classical electron radius", "", 2.8179403205e-15, "m", false},
    {"λ_C", "Compton wavelength", "lambda_c", 2.42631023538e-12, "m", false},
    {"σ_e", "Thomson cross section", "sigma_e", 6.6524587051e-29, "m^2", false},
    {"g_e", "electron g factor", "electron g-factor", -2.00231930436092, "", false},
    {"µ_e", "electron magnetic moment", "mu_e", -9.2847646917e-24, "J/T", false},
    {"γ_e", "electron gyromagnetic ratio", "gamma_e", 1.76085962784e11, "1/(s T)", false},
    {"κ", "quantum of circulation", "", 3.6369475467e-4, "m^2/s", false},
    {"m_p", "proton mass", "mass of the proton", 1.67262192595e-27, "kg", false},
    {"m_n", "neutron mass", "mass of the neutron", 1.67492750056e-27, "kg", false},
    {"m_µ", "muon mass", "m_mu", 1.883531627e-28, "kg", false},
    {"m_τ", "tau mass", "m_tau", 3.16754e-27, "kg", false},
    {"m_d", "deuteron mass", "", 3.3435837768e-27, "kg", false},
    {"m_h", "helion mass", "", 5.0064127862e-27, "kg", false},
    {"m_α", "alpha particle mass", "m_alpha", 6.6446573450e-27, "kg", false},
    {"m_u", "atomic mass constant", "atomic mass unit|unified atomic mass unit|dalton",
     1.66053906892e-27, "kg", false},
    {"m_p/m_e", "proton-electron mass ratio", "proton electron mass ratio", 1836.152673426, "",
     false},
    {"µ_p", "proton magnetic moment", "mu_p", 1.41060679545e-26, "J/T", false},
    {"γ_p", "proton gyromagnetic ratio", "gamma_p", 2.6752218708e8, "1/(s T)", false},
    {"r_p", "proton rms charge radius", "proton radius", 8.4075e-16, "m", false},
    // Physico-chemical
    {"N_A", "Avogadro constant", "avogadro's constant|avogadro's number|avogadro number|na",
     Avogadro, "1/mol", true},
    {"k_B", "Boltzmann constant", "boltzmann's constant|kb", Boltzmann, "J/K", true},
    {"k_eV", "Boltzmann constant in eV/K", "", Boltzmann / Charge, "eV/K", true},
    {"R", "molar gas constant",
     "gas constant|universal gas constant|ideal gas constant|molar gas constant", GasConstant,
     "J/(mol K)", true},
    {"F", "Faraday constant", "faraday's constant", Faraday, "C/mol", true},
    {"N_Ah", "molar Planck constant", "", MolarPlanck, "J/(Hz mol)", true},
    {"σ", "Stefan-Boltzmann constant", "stefan–boltzmann constant|stefan boltzmann constant|sigma",
     StefanBoltzmann, "W/(m^2 K^4)", true},
    {"c_1", "first radiation constant", "", FirstRadiation, "W m^2", true},
    {"c_2", "second radiation constant", "", SecondRadiation, "m K", true},
    {"b", "Wien wavelength displacement law constant",
     "wien's displacement constant|wien displacement constant|wien's constant", WienWavelength,
     "m K", true},
    {"b'", "Wien frequency displacement law constant", "", WienFrequency, "Hz/K", true},
    {"V_m", "molar volume of ideal gas (273.15 K, 101.325 kPa)",
     "molar volume of an ideal gas|molar volume of ideal gas", MolarVolume, "m^3/mol", true},
    {"n_0", "Loschmidt constant (273.15 K, 101.325 kPa)", "loschmidt constant",
     Atmosphere / (Boltzmann * IcePoint), "1/m^3", true},
    {"M_u", "molar mass constant", "", 1.00000000105e-3, "kg/mol", false},
    {"M(¹²C)", "molar mass of carbon-12", "", 12.0000000126e-3, "kg/mol", false},
    // Adopted values
    {"g_n", "standard acceleration of gravity",
     "standard gravity|acceleration of gravity|acceleration due to gravity|gravitational "
     "acceleration|acceleration of free fall|free-fall acceleration|free fall "
     "acceleration|gravity|g0|g_0",
     9.80665, "m/s^2", true},
    {"atm", "standard atmosphere", "atmospheric pressure", Atmosphere, "Pa", true},
    {"p°", "standard-state pressure", "standard state pressure", 100000, "Pa", true},
    {"eV", "electron volt", "electronvolt", Charge, "J", true},
    {"Δν_Cs", "hyperfine transition frequency of Cs-133", "", 9192631770, "Hz", true},
    {"K_cd", "luminous efficacy", "", 683, "lm/W", true},
};

// Greek mu and the micro sign, subscript digits and ordinary ones are the same in a symbol.
QString plainSymbol(const QString &text)
{
    // Trims but keeps case, so "G" and "g" stay different symbols; only the code points below are
    // folded.
    QString plain = text.trimmed();
    for (QChar &c : plain) {
        // Greek small mu becomes the micro sign, so either way of typing µ0 finds the same row.
        // Subscript digits ₀ to ₉ become 0 to 9, so "Φ₀" reads as "Φ0".
        if (c == QChar(0x03BC))
            c = QChar(0x00B5);
        else if (c.unicode() >= 0x2080 && c.unicode() <= 0x2089)
            c = QChar(u'0' + (c.unicode() - 0x2080));
    }
    return plain;
}

QString plainName(const QString &text)
{
    // Collapses inner runs of space and lowers case: "  The Speed of   Light" ends as "speed of
    // light" after the steps below.
    QString name = text.simplified().toLower();
    name.replace(QChar(0x2013), u'-'); // "Stefan–Boltzmann"
    if (name.startsWith(QStringLiteral("the ")))
        name.remove(0, 4);
    return name;
}

} // namespace

const QList<Constant> &constants()
{
    // Built on the first call and never changed afterwards, so the pointers the lookups return
    // stay valid for the program's life.
    static const QList<Constant> all = [] {
        QList<Constant> list;
        for (const ConstantRow &row : kConstants) {
            const QString others = QString::fromUtf8(row.otherNames);
            // An empty otherNames string gives an empty list, because split would otherwise yield
            // one empty name.
            list << Constant{QString::fromUtf8(row.symbol),
                             QString::fromUtf8(row.name),
                             others.isEmpty() ? QStringList() : others.split(u'|'),
                             row.value,
                             QString::fromUtf8(row.unitText),
                             row.exact};
        }
        return list;
    }();
    return all;
}

const Constant *findConstant(const QString &symbolOrName)
{
    // The text is read both as a symbol and as a name, and the symbol pass runs first, so a text
    // that is some row's symbol never reaches the name pass.
    const QString symbol = plainSymbol(symbolOrName);
    const QString name = plainName(symbolOrName);
    // Blank or all-space text finds nothing.
    if (symbol.isEmpty())
        return nullptr;
    // The first match in table order wins. The comparison keeps case, so "g" finds g_n and "G" the
    // constant of gravitation.
    for (const Constant &c : constants())
        if (plainSymbol(c.symbol) == symbol)
            return &c;
    // Names match whatever the case of the text, since plainName lowers both sides; other names
    // are compared as stored.
    for (const Constant &c : constants())
        if (plainName(c.name) == name || c.otherNames.contains(name))
            return &c;
    return nullptr;
}

const Constant *constantOfMeaning(const QString &meaning, const QString &variable)
{
    // plainName lowers the text and drops a leading "the ", and "const." is then spelled out, so
    // "Gas Const." becomes "gas constant".
    QString words = plainName(meaning);
    words.replace(QStringLiteral("const."), QStringLiteral("constant"));
    // "G = constant", "sigma = constant": the variable's name says which.
    if (words == QStringLiteral("constant") || words == QStringLiteral("a constant"))
        return variable.isEmpty() ? nullptr : findConstant(variable);
    // Words that say no more than the name does.
    for (const char *filler : {"universal ", "the ", " in vacuum", " in a vacuum"})
        words.remove(QString::fromLatin1(filler));
    // Removing a filler from the middle or an edge can leave doubled or trailing spaces, which are
    // closed up before the exact comparison below.
    words = words.simplified();
    if (words.isEmpty())
        return nullptr;
    // If no row matches, the recursion below drops the last word. It accepts the shorter text's
    // constant only when that word, compared without case, is the constant's symbol. For example,
    // "gravitational constant G" is cut to "gravitational constant", which finds the G row, and
    // the last word "G" matches its symbol. "speed of light x" finds c but fails the symbol test,
    // so it gives nullptr.
    for (const Constant &c : constants())
        if (plainName(c.name) == words || c.otherNames.contains(words))
            return &c;
    // "gravitational constant G", "speed of light c": the name and then the symbol.
    if (const qsizetype space = words.lastIndexOf(u' '); space > 0)
        if (const Constant *c = constantOfMeaning(words.left(space), QString()))
            if (plainSymbol(c->symbol).compare(plainSymbol(meaning.section(u' ', -1)),
                                               Qt::CaseInsensitive) == 0)
                return c;
    return nullptr;
}

QString constantValueText(const Constant &constant)
{
    // The shortest form that reads back as the same double, so every stored digit shows and none
    // is invented: 6.6743e-11 stays "6.6743e-11".
    QString number = QString::number(constant.value, 'g', QLocale::FloatingPointShortest);
    // Qt writes a positive exponent with a plus sign. It is dropped here, so Avogadro's value
    // reads "6.02214076e23".
    number.replace(QStringLiteral("e+"), QStringLiteral("e"));
    return constant.unitText.isEmpty() ? number : number + u' ' + constant.unitText;
}

const Constant *constantOfRow(const VariableRow &row)
{
    const Constant *c = constantOfMeaning(row.meaning, row.name);
    // With no constant, or a row that has no unit, there is nothing to check, and the result of
    // constantOfMeaning is returned as is.
    if (!c || !row.unit)
        return c;
    // A unitless constant such as α is compared as a default Unit. A unit text the shared reader
    // does not know gives no unit, and the constant is refused.
    const auto unit = c->unitText.isEmpty() ? std::optional<Unit>(Unit{})
                                            : Units::shared().knownUnit(c->unitText);
    // Only a constant whose unit has the row's dimension is kept: "gravity" gives g_n for a row in
    // m/s², but nothing for a row in N.
    return unit && unit->dimension == row.unit->dimension ? c : nullptr;
}

} // namespace solve
