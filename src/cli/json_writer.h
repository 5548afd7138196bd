#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace cli {

// Writes one JSON value as compact UTF-8 text, members in the order they are added (a script
// reading the output does not care; a person reading it does). Numbers are written with the
// fewest digits that read back as the same double, at most seventeen.
class JsonWriter
{
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The next member's name; its value follows.
    void key(const QString &name);

    void value(const QString &text);
    void value(double number);
    void value(bool truth);
    void value(const QStringList &texts);
    void null();

    const QByteArray &text() const { return m_text; }

private:
    void separate();

    QByteArray m_text;
    bool m_first = true; // nothing written yet in the innermost object or array
};

// Text as a JSON string, quotes included.
QByteArray jsonString(const QString &text);
// A finite double as a JSON number: "3", "0.1", "6.02214076e+23".
QByteArray jsonNumber(double number);

} // namespace cli
