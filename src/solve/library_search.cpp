#include "solve/library_search.h"

#include "solve/definitions.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <limits>

namespace solve {

namespace {

// Where a query was found, best first.
enum Rank { Name, Equation, Meaning, Unit, RankCount };
constexpr int NotFound = std::numeric_limits<int>::max();

// The Greek letters as they are spoken, for a search typed on a keyboard without them.
constexpr std::array<const char16_t *, 25> kGreek = {
    u"alpha", u"beta",   u"gamma",   u"delta", u"epsilon", u"zeta",    u"eta",  u"theta", u"iota",
    u"kappa", u"lambda", u"mu",      u"nu",    u"xi",      u"omicron", u"pi",   u"rho",   u"sigma",
    u"sigma", u"tau",    u"upsilon", u"phi",   u"chi",     u"psi",     u"omega"};
constexpr char16_t kFirstGreek = u'\u03b1'; // α; ς (final sigma) lies between ρ and σ

// The characters that make a query an equation or a unit.
bool isOperator(QChar c) { return QStringView(u"=+-/^()*·×÷²³").contains(c); }

// An equation as compared: no spaces, no multiplication signs, "÷" as "/".
QString compact(const QString &folded)
{
    QString out;
    out.reserve(folded.size());
    for (const QChar c : folded) {
        if (c.isSpace() || c == u'*' || c == u'·' || c == u'×')
            continue;
        out.append(c == u'÷' ? u'/' : c);
    }
    return out;
}

// A word as compared: "ohm's" and "ohms" are "ohm", "frequencies" is "frequency".
QString stem(QString word)
{
    for (const QStringView ending :
         {QStringView(u"'s"), QStringView(u"’s"), QStringView(u"s'"), QStringView(u"s’")})
        if (word.endsWith(ending))
            return word.chopped(ending.size());
    if (word.size() > 4 && word.endsWith(QStringView(u"ies")))
        return word.chopped(3) + u'y';
    if (word.size() > 3 && word.endsWith(u's') && !word.endsWith(QStringView(u"ss")))
        word.chop(1);
    return word;
}

// The words of a folded text: runs of letters and digits, an apostrophe inside a word kept for
// the stem to fold.
QStringList wordsOf(const QString &folded)
{
    QStringList words;
    QString word;
    const auto flush = [&] {
        if (!word.isEmpty())
            words << stem(word);
        word.clear();
    };
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const QChar c = folded.at(i);
        const bool apostrophe = (c == u'\'' || c == u'’') && !word.isEmpty();
        if (c.isLetterOrNumber() || apostrophe)
            word.append(c);
        else
            flush();
    }
    flush();
    return words;
}

} // namespace

QString Library::folded(const QString &text)
{
    // Each character is decomposed on its own: the toolkit's decomposition of a whole text moves
    // the rest of the text for every character it decomposes, which grows with the square of the
    // text's length. The accents are dropped anyway, so their order does not matter.
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QStringView one(text.constData() + i, pair ? 2 : 1);
        i += pair ? 1 : 0;
        const QString decomposed = one.front().unicode() < 0x80
                                       ? one.toString()
                                       : one.toString().normalized(QString::NormalizationForm_D);
        for (const QChar c : decomposed) {
            const QChar::Category category = c.category();
            if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
                category != QChar::Mark_Enclosing)
                kept.append(c);
        }
    }
    return kept.toCaseFolded().simplified();
}

struct LibrarySearch::Query
{
    bool blank = true;
    bool asEquation = false;
    QString compact;
    QStringList words;
};

QString LibrarySearch::searchFolded(const QString &text)
{
    const QString folded = Library::folded(text);
    QString out;
    out.reserve(folded.size());
    for (const QChar c : folded) {
        const char16_t u = c.unicode();
        if (u >= kFirstGreek && u < kFirstGreek + kGreek.size())
            out.append(QString::fromUtf16(kGreek[u - kFirstGreek]));
        else if (c == u'²' || c == u'³')
            out.append(c == u'²' ? QStringView(u"^2") : QStringView(u"^3"));
        else
            out.append(c);
    }
    return out;
}

LibrarySearch::LibrarySearch(const Library &library) : LibrarySearch(library.entries()) {}

LibrarySearch::LibrarySearch(const QList<LibraryEntry> &entries)
{
    for (const LibraryEntry &entry : entries) {
        std::array<QStringList, RankCount> texts;
        texts[Name] << entry.name;
        texts[Equation] << entry.equation;
        texts[Meaning] << entry.subject << entry.description;
        for (const Definition &d : readDefinitions(entry.variables)) {
            texts[Meaning] << d.meaning;
            texts[Unit] << d.unitText;
        }
        Prepared prepared;
        for (const QStringList &t : texts) {
            QStringList words;
            QStringList compacts;
            for (const QString &text : t) {
                const QString folded = searchFolded(text);
                words << wordsOf(folded);
                compacts << compact(folded);
            }
            prepared.words << words;
            // Kept apart, so that an equation is never found across two of them.
            prepared.compact << compacts.join(u'\n');
        }
        // A unit as written is found in the definition's line as written too, whichever part of
        // it the definition reads as the unit.
        for (const QString &line : entry.variables.split(u'\n')) {
            const qsizetype after = line.indexOf(u'=');
            prepared.compact[Unit] += u'\n' + compact(searchFolded(line.mid(after + 1)));
        }
        m_entries << prepared;
    }
}

LibrarySearch::Query LibrarySearch::read(const QString &text)
{
    Query query;
    const QString folded = searchFolded(text);
    query.blank = folded.isEmpty();
    query.asEquation = std::any_of(folded.begin(), folded.end(), isOperator);
    if (query.asEquation) {
        query.compact = compact(folded);
        return query;
    }
    // Each word once: a query of many repeats costs no more than one.
    const QStringList words = wordsOf(folded);
    const QSet<QString> unique(words.begin(), words.end());
    query.words = QStringList(unique.begin(), unique.end());
    query.blank = query.words.isEmpty();
    return query;
}

int LibrarySearch::rankOf(const Prepared &entry, const Query &query)
{
    if (query.blank)
        return Name;
    if (query.asEquation) {
        for (int rank = Name; rank < RankCount; ++rank)
            if (entry.compact.at(rank).contains(query.compact))
                return rank;
        return NotFound;
    }
    // Each word where it is found first; the entry ranks by the word found latest.
    int worst = Name;
    for (const QString &word : query.words) {
        int found = NotFound;
        for (int rank = Name; rank < RankCount && found == NotFound; ++rank) {
            const QStringList &words = entry.words.at(rank);
            if (std::any_of(words.begin(), words.end(),
                            [&](const QString &w) { return w.startsWith(word); }))
                found = rank;
        }
        if (found == NotFound)
            return NotFound;
        worst = std::max(worst, found);
    }
    return worst;
}

QList<qsizetype> LibrarySearch::find(const QString &text) const
{
    const Query query = read(text);
    QList<std::pair<int, qsizetype>> found;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (const int rank = rankOf(m_entries.at(i), query); rank != NotFound)
            found.append({rank, i});
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<qsizetype> indexes;
    indexes.reserve(found.size());
    for (const auto &f : found)
        indexes << f.second;
    return indexes;
}

bool LibrarySearch::matches(qsizetype entry, const QString &query) const
{
    return rankOf(m_entries.at(entry), read(query)) != NotFound;
}

} // namespace solve
