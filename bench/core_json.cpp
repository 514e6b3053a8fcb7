// The floor under `lumora-tool json`: a Qt Core program that reads an inquiry file with QXmlStreamReader and writes
// its fields as JSON, with none of the tool's checks. The tool's whole-process cost is held against this one's:
//   perf stat -r 20 build/lumora-tool json FILE >/dev/null
//   perf stat -r 20 build/bench/core_json FILE >/dev/null
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QFile file(QCoreApplication::arguments().value(1));
    if (!file.open(QIODevice::ReadOnly)) {
        return 2;
    }
    // The root, a panel per sheet, a control element per field, a Text element in a text field.
    QXmlStreamReader xml(&file);
    QJsonArray sheets;
    QJsonArray fields;
    QString sheet;
    QJsonObject field;
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (depth == 2) {
                sheet = attributes.value(QLatin1String("name")).toString();
                fields = QJsonArray();
            } else if (depth == 3) {
                field = QJsonObject{{QStringLiteral("name"), attributes.value(QLatin1String("name")).toString()},
                                    {QStringLiteral("kind"), xml.name().toString()}};
                if (attributes.hasAttribute(QLatin1String("value"))) {
                    field[QStringLiteral("value")] = attributes.value(QLatin1String("value")).toString();
                }
            } else if (depth == 4) {
                field[QStringLiteral("value")] = xml.readElementText();
                --depth;
            }
        } else if (xml.isEndElement()) {
            if (depth == 3) {
                fields.append(field);
            } else if (depth == 2) {
                sheets.append(QJsonObject{{QStringLiteral("name"), sheet}, {QStringLiteral("fields"), fields}});
            }
            --depth;
        }
    }
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("sheets"), sheets}}).toJson();
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return xml.hasError() ? 2 : 0;
}
