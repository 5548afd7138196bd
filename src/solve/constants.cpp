#include "solve/constants.h"

#include "solve/number_text.h"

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

const double Permittivity = 8.8541878188e-12;

QList<Constant> table()
{
    const double hbar = Planck / (2 * Pi);
    const double gas = Avogadro * Boltzmann;
    const double stefan = 2 * std::pow(Pi, 5) * std::pow(Boltzmann, 4) /
                          (15 * std::pow(Planck, 3) * SpeedOfLight * SpeedOfLight);
    using L = QStringList;
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    return {
        // Universal
        {s("c"), s("speed of light in vacuum"),
         L{s("speed of light"), s("light speed"), s("velocity of light")}, SpeedOfLight, s("m/s"),
         true},
        {s("G"), s("Newtonian constant of gravitation"),
         L{s("gravitational constant"), s("constant of gravitation"),
           s("universal gravitational constant"), s("gravitation constant")},
         6.67430e-11, s("m^3/(kg s^2)"), false},
        {s("h"), s("Planck constant"), L{s("planck's constant"), s("planck")}, Planck, s("J s"),
         true},
        {s("ħ"), s("reduced Planck constant"), L{s("hbar"), s("h_bar"), s("dirac constant")}, hbar,
         s("J s"), true},
        {s("ε0"), s("vacuum electric permittivity"),
         L{s("electric constant"), s("vacuum permittivity"), s("permittivity of free space"),
           s("permittivity of vacuum"), s("eps0"), s("epsilon_0"), s("epsilon0")},
         Permittivity, s("F/m"), false},
        {s("µ0"), s("vacuum magnetic permeability"),
         L{s("magnetic constant"), s("vacuum permeability"), s("permeability of free space"),
           s("permeability of vacuum"), s("mu0"), s("mu_0")},
         1.25663706127e-6, s("N/A^2"), false},
        {s("Z0"), s("characteristic impedance of vacuum"),
         L{s("impedance of free space"), s("z_0")}, 376.730313412, s("ohm"), false},
        {s("k_e"), s("Coulomb constant"), L{s("coulomb's constant"), s("electrostatic constant")},
         1 / (4 * Pi * Permittivity), s("N m^2/C^2"), false},
        {s("l_P"), s("Planck length"), L{}, 1.616255e-35, s("m"), false},
        {s("m_P"), s("Planck mass"), L{}, 2.176434e-8, s("kg"), false},
        {s("t_P"), s("Planck time"), L{}, 5.391247e-44, s("s"), false},
        {s("T_P"), s("Planck temperature"), L{}, 1.416784e32, s("K"), false},
        // Electromagnetic
        {s("e"), s("elementary charge"), L{s("charge of the electron"), s("electron charge")},
         Charge, s("C"), true},
        {s("Φ0"), s("magnetic flux quantum"), L{s("flux quantum"), s("phi_0"), s("phi0")},
         Planck / (2 * Charge), s("Wb"), true},
        {s("G_0"), s("conductance quantum"), L{}, 2 * Charge * Charge / Planck, s("S"), true},
        {s("K_J"), s("Josephson constant"), L{}, 2 * Charge / Planck, s("Hz/V"), true},
        {s("R_K"), s("von Klitzing constant"), L{}, Planck / (Charge * Charge), s("ohm"), true},
        {s("µ_B"), s("Bohr magneton"), L{s("mu_b")}, 9.2740100657e-24, s("J/T"), false},
        {s("µ_N"), s("nuclear magneton"), L{s("mu_n")}, 5.0507837393e-27, s("J/T"), false},
        // Atomic and nuclear
        {s("α"), s("fine-structure constant"), L{s("fine structure constant"), s("alpha")},
         7.2973525643e-3, QString(), false},
        {s("α⁻¹"), s("inverse fine-structure constant"), L{s("inverse fine structure constant")},
         137.035999177, QString(), false},
        {s("R∞"), s("Rydberg constant"), L{s("r_inf"), s("rinf")}, 10973731.568157, s("1/m"),
         false},
        {s("Ry"), s("Rydberg energy"), L{s("rydberg unit of energy")}, 2.1798723611030e-18, s("J"),
         false},
        {s("a0"), s("Bohr radius"), L{s("a_0")}, 5.29177210544e-11, s("m"), false},
        {s("E_h"), s("Hartree energy"), L{s("hartree")}, 4.3597447222060e-18, s("J"), false},
        {s("ħ/E_h"), s("atomic unit of time"), L{}, 2.4188843265864e-17, s("s"), false},
        {s("m_e"), s("electron mass"), L{s("mass of the electron"), s("electron rest mass")},
         9.1093837139e-31, s("kg"), false},
        {s("m_ec²"), s("electron mass energy equivalent in MeV"), L{s("electron rest energy")},
         0.51099895069, s("MeV"), false},
        {s("e/m_e"), s("electron charge to mass quotient"), L{s("electron charge to mass ratio")},
         -1.75882000838e11, s("C/kg"), false},
        {s("r_e"), s("classical electron radius"), L{}, 2.8179403205e-15, s("m"), false},
        {s("λ_C"), s("Compton wavelength"), L{s("lambda_c")}, 2.42631023538e-12, s("m"), false},
        {s("σ_e"), s("Thomson cross section"), L{s("sigma_e")}, 6.6524587051e-29, s("m^2"), false},
        {s("g_e"), s("electron g factor"), L{s("electron g-factor")}, -2.00231930436092, QString(),
         false},
        {s("µ_e"), s("electron magnetic moment"), L{s("mu_e")}, -9.2847646917e-24, s("J/T"), false},
        {s("γ_e"), s("electron gyromagnetic ratio"), L{s("gamma_e")}, 1.76085962784e11,
         s("1/(s T)"), false},
        {s("κ"), s("quantum of circulation"), L{}, 3.6369475467e-4, s("m^2/s"), false},
        {s("m_p"), s("proton mass"), L{s("mass of the proton")}, 1.67262192595e-27, s("kg"), false},
        {s("m_n"), s("neutron mass"), L{s("mass of the neutron")}, 1.67492750056e-27, s("kg"),
         false},
        {s("m_µ"), s("muon mass"), L{s("m_mu")}, 1.883531627e-28, s("kg"), false},
        {s("m_τ"), s("tau mass"), L{s("m_tau")}, 3.16754e-27, s("kg"), false},
        {s("m_d"), s("deuteron mass"), L{}, 3.3435837768e-27, s("kg"), false},
        {s("m_h"), s("helion mass"), L{}, 5.0064127862e-27, s("kg"), false},
        {s("m_α"), s("alpha particle mass"), L{s("m_alpha")}, 6.6446573450e-27, s("kg"), false},
        {s("m_u"), s("atomic mass constant"),
         L{s("atomic mass unit"), s("unified atomic mass unit"), s("dalton")}, 1.66053906892e-27,
         s("kg"), false},
        {s("m_p/m_e"), s("proton-electron mass ratio"), L{s("proton electron mass ratio")},
         1836.152673426, QString(), false},
        {s("µ_p"), s("proton magnetic moment"), L{s("mu_p")}, 1.41060679545e-26, s("J/T"), false},
        {s("γ_p"), s("proton gyromagnetic ratio"), L{s("gamma_p")}, 2.6752218708e8, s("1/(s T)"),
         false},
        {s("r_p"), s("proton rms charge radius"), L{s("proton radius")}, 8.4075e-16, s("m"), false},
        // Physico-chemical
        {s("N_A"), s("Avogadro constant"),
         L{s("avogadro's constant"), s("avogadro's number"), s("avogadro number"), s("na")},
         Avogadro, s("1/mol"), true},
        {s("k_B"), s("Boltzmann constant"), L{s("boltzmann's constant"), s("kb")}, Boltzmann,
         s("J/K"), true},
        {s("k_eV"), s("Boltzmann constant in eV/K"), L{}, Boltzmann / Charge, s("eV/K"), true},
        {s("R"), s("molar gas constant"),
         L{s("gas constant"), s("universal gas constant"), s("ideal gas constant"),
           s("molar gas constant")},
         gas, s("J/(mol K)"), true},
        {s("F"), s("Faraday constant"), L{s("faraday's constant")}, Avogadro * Charge, s("C/mol"),
         true},
        {s("N_Ah"), s("molar Planck constant"), L{}, Avogadro * Planck, s("J/(Hz mol)"), true},
        {s("σ"), s("Stefan-Boltzmann constant"),
         L{s("stefan–boltzmann constant"), s("stefan boltzmann constant"), s("sigma")}, stefan,
         s("W/(m^2 K^4)"), true},
        {s("c_1"), s("first radiation constant"), L{},
         2 * Pi * Planck * SpeedOfLight * SpeedOfLight, s("W m^2"), true},
        {s("c_2"), s("second radiation constant"), L{}, Planck * SpeedOfLight / Boltzmann, s("m K"),
         true},
        {s("b"), s("Wien wavelength displacement law constant"),
         L{s("wien's displacement constant"), s("wien displacement constant"),
           s("wien's constant")},
         Planck * SpeedOfLight / (Boltzmann * WienWavelengthRoot), s("m K"), true},
        {s("b'"), s("Wien frequency displacement law constant"), L{},
         WienFrequencyRoot * Boltzmann / Planck, s("Hz/K"), true},
        {s("V_m"), s("molar volume of ideal gas (273.15 K, 101.325 kPa)"),
         L{s("molar volume of an ideal gas"), s("molar volume of ideal gas")},
         gas * IcePoint / Atmosphere, s("m^3/mol"), true},
        {s("n_0"), s("Loschmidt constant (273.15 K, 101.325 kPa)"), L{s("loschmidt constant")},
         Atmosphere / (Boltzmann * IcePoint), s("1/m^3"), true},
        {s("M_u"), s("molar mass constant"), L{}, 1.00000000105e-3, s("kg/mol"), false},
        {s("M(¹²C)"), s("molar mass of carbon-12"), L{}, 12.0000000126e-3, s("kg/mol"), false},
        // Adopted values
        {s("g_n"), s("standard acceleration of gravity"),
         L{s("standard gravity"), s("acceleration of gravity"), s("acceleration due to gravity"),
           s("gravitational acceleration"), s("acceleration of free fall"),
           s("free-fall acceleration"), s("free fall acceleration"), s("gravity"), s("g0"),
           s("g_0")},
         9.80665, s("m/s^2"), true},
        {s("atm"), s("standard atmosphere"), L{s("atmospheric pressure")}, Atmosphere, s("Pa"),
         true},
        {s("p°"), s("standard-state pressure"), L{s("standard state pressure")}, 100000, s("Pa"),
         true},
        {s("eV"), s("electron volt"), L{s("electronvolt")}, Charge, s("J"), true},
        {s("Δν_Cs"), s("hyperfine transition frequency of Cs-133"), L{}, 9192631770, s("Hz"), true},
        {s("K_cd"), s("luminous efficacy"), L{}, 683, s("lm/W"), true},
    };
}

// Greek mu and the micro sign, subscript digits and ordinary ones are the same in a symbol.
QString plainSymbol(const QString &text)
{
    QString plain = text.trimmed();
    for (QChar &c : plain) {
        if (c == QChar(0x03BC))
            c = QChar(0x00B5);
        else if (c.unicode() >= 0x2080 && c.unicode() <= 0x2089)
            c = QChar(u'0' + (c.unicode() - 0x2080));
    }
    return plain;
}

QString plainName(const QString &text)
{
    QString name = text.simplified().toLower();
    name.replace(QChar(0x2013), u'-'); // "Stefan–Boltzmann"
    if (name.startsWith(QStringLiteral("the ")))
        name.remove(0, 4);
    return name;
}

} // namespace

const QList<Constant> &constants()
{
    static const QList<Constant> all = table();
    return all;
}

const Constant *findConstant(const QString &symbolOrName)
{
    const QString symbol = plainSymbol(symbolOrName);
    const QString name = plainName(symbolOrName);
    if (symbol.isEmpty())
        return nullptr;
    for (const Constant &c : constants())
        if (plainSymbol(c.symbol) == symbol)
            return &c;
    for (const Constant &c : constants())
        if (plainName(c.name) == name || c.otherNames.contains(name))
            return &c;
    return nullptr;
}

const Constant *constantOfMeaning(const QString &meaning, const QString &variable)
{
    QString words = plainName(meaning);
    words.replace(QStringLiteral("const."), QStringLiteral("constant"));
    // "G = constant", "sigma = constant": the variable's name says which.
    if (words == QStringLiteral("constant") || words == QStringLiteral("a constant"))
        return variable.isEmpty() ? nullptr : findConstant(variable);
    // Words that say no more than the name does.
    for (const char *filler : {"universal ", "the ", " in vacuum", " in a vacuum"})
        words.remove(QString::fromLatin1(filler));
    words = words.simplified();
    if (words.isEmpty())
        return nullptr;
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
    QString number = QString::number(constant.value, 'g', QLocale::FloatingPointShortest);
    number.replace(QStringLiteral("e+"), QStringLiteral("e"));
    return constant.unitText.isEmpty() ? number : number + u' ' + constant.unitText;
}

} // namespace solve
