#include "file/InquiryReader.h"

#include "core/GermanMessages.h"
#include "core/LumoraError.h"
#include "file/InquiryFormat.h"
#include "file/InquiryPdf.h"
#include "file/XmlNodeReader.h"
#include "inquiry/FieldRules.h"
#include "inquiry/Inquiry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <optional>
#include <vector>

namespace {

using Node = XmlNodeReader::Node;
using Kind = XmlNodeReader::Kind;

// The depth of a control element: the root is 1, a panel 2.
constexpr int ControlDepth = 3;

// One value to apply. Values are collected while the file is parsed and applied only once all of it has proven
// well-formed, so that a file the parser refuses changes no field.
struct Value
{
    Field field;
    FieldKind kind;
    QString text;
    bool checked;
};

QString describe(const Node& node)
{
    switch (node.kind) {
    case Kind::Element:
        return QLatin1Char('<') + node.name + QLatin1Char('>');
    case Kind::Text:
        return QStringLiteral("#text");
    case Kind::CData:
        return QStringLiteral("#cdata-section");
    case Kind::Comment:
        return QStringLiteral("#comment");
    case Kind::ProcessingInstruction:
        return QStringLiteral("#processing-instruction");
    case Kind::EntityReference:
        return QStringLiteral("#entity-reference");
    }
    return {};
}

QString describe(const Node& control, const QString& fieldName)
{
    return QStringLiteral("<%1 %2=\"%3\">").arg(control.name, QLatin1String(InquiryFormat::NameAttribute), fieldName);
}

class InquiryReader
{
public:
    InquiryReader(Inquiry& inquiry, QIODevice& device) : m_inquiry(inquiry), m_nodes(device) {}

    LoadResult read();

private:
    void ReadPanel();
    void ReadControlElement(const Node& node);
    void readValue(const Node& control, const QString& name, const FieldDef& def);
    std::optional<QString> readText(const Node& control, const QString& fieldName);
    std::optional<QString> readSingleText(const Node& element, const QString& fieldName);
    void fail(const QString& message);

    Inquiry& m_inquiry;
    XmlNodeReader m_nodes;
    std::vector<Value> m_values;
    std::optional<QString> m_failure; // the element error that ends the reading after the values before it
};

LoadResult InquiryReader::read()
{
    Node root;
    do {
        if (!m_nodes.nextChild(root, false)) {
            throw LumoraError(m_nodes.errorMessage());
        }
    } while (root.kind != Kind::Element);

    const bool ours =
        root.name == QLatin1String(InquiryFormat::Root) &&
        root.attributes.value(QLatin1String(InquiryFormat::VersionAttribute)) == QLatin1String(InquiryFormat::Version);
    if (ours) {
        Node child;
        while (m_nodes.nextChild(child, false)) {
            // A child without children of its own (an empty panel, a comment) gives nothing to read.
            if (child.kind == Kind::Element) {
                ReadPanel();
            }
        }
    }
    m_nodes.readToEnd();
    if (m_nodes.hasError()) {
        throw LumoraError(m_nodes.errorMessage());
    }
    if (!ours) {
        return {LoadResult::Outcome::ForeignFormat, QString::fromUtf8(InquiryFormat::ForeignFormatMessage)};
    }

    // In document order, with the rules of sheet 5 as clicks would run them.
    FieldRules rules(m_inquiry);
    for (Value& value : m_values) {
        if (value.kind == FieldKind::CheckBox || value.kind == FieldKind::RadioButton) {
            rules.setChecked(value.field, value.checked);
        } else {
            rules.setText(value.field, std::move(value.text));
        }
    }
    if (m_failure) {
        throw LumoraError(*m_failure);
    }
    return {LoadResult::Outcome::Read, {}};
}

// Every child of a panel is a control element, whatever the panel and the element are called.
void InquiryReader::ReadPanel()
{
    Node node;
    while (m_nodes.nextChild(node, false)) {
        ReadControlElement(node);
    }
}

void InquiryReader::ReadControlElement(const Node& node)
{
    const QLatin1String nameAttribute(InquiryFormat::NameAttribute);
    if (m_failure) {
        // The reading has ended; the rest is only parsed.
    } else if (node.kind != Kind::Element || !node.attributes.hasAttribute(nameAttribute)) {
        fail(QStringLiteral("Linie %1: Dem Knoten %2 fehlt das Attribut \"%3\".")
                 .arg(node.line)
                 .arg(describe(node), nameAttribute));
    } else {
        const QString name = node.attributes.value(nameAttribute).toString();
        // A name of no field (a sheet's, the notebook's, none at all) is passed over.
        if (const FieldDef* field = fieldNamedInFile(name)) {
            readValue(node, name, *field);
        }
    }
    if (node.kind == Kind::Element) {
        m_nodes.skipElement(ControlDepth);
    }
}

void InquiryReader::readValue(const Node& control, const QString& name, const FieldDef& def)
{
    const QLatin1String valueAttribute(InquiryFormat::ValueAttribute);
    const Field field = def.field;
    const FieldKind kind = def.kind;
    switch (kind) {
    case FieldKind::Edit:
    case FieldKind::Memo:
        if (auto text = readText(control, name)) {
            m_values.push_back({field, kind, std::move(*text), false});
        }
        break;
    case FieldKind::CheckBox:
    case FieldKind::RadioButton:
        m_values.push_back(
            {field, kind, {}, control.attributes.value(valueAttribute) == QLatin1String(InquiryFormat::Checked)});
        break;
    case FieldKind::ComboBox:
        if (control.attributes.hasAttribute(valueAttribute)) {
            m_values.push_back({field, kind, control.attributes.value(valueAttribute).toString(), false});
        } else {
            fail(QStringLiteral("Linie %1: Dem Element %2 fehlt das Attribut \"%3\".")
                     .arg(control.line)
                     .arg(describe(control, name), valueAttribute));
        }
        break;
    }
}

// The text of the control element's first child: a text itself, or an element holding no node or one text.
std::optional<QString> InquiryReader::readText(const Node& control, const QString& fieldName)
{
    Node first;
    if (!m_nodes.nextChild(first, true)) {
        fail(QStringLiteral("Linie %1: Das Element %2 hat keinen Kindknoten.")
                 .arg(control.line)
                 .arg(describe(control, fieldName)));
        return std::nullopt;
    }
    switch (first.kind) {
    case Kind::Text:
    case Kind::CData:
        return std::move(first.text);
    case Kind::Element:
        return readSingleText(first, fieldName);
    default:
        fail(QStringLiteral("Linie %1: Der Knoten %2 für das Feld %3 ist kein Text.")
                 .arg(first.line)
                 .arg(describe(first), fieldName));
        return std::nullopt;
    }
}

std::optional<QString> InquiryReader::readSingleText(const Node& element, const QString& fieldName)
{
    Node inner;
    if (!m_nodes.nextChild(inner, true)) {
        return QString();
    }
    Node more;
    if ((inner.kind == Kind::Text || inner.kind == Kind::CData) && !m_nodes.nextChild(more, false)) {
        return std::move(inner.text);
    }
    fail(QStringLiteral("Linie %1: Das Element %2 für das Feld %3 enthält nicht genau einen Textknoten.")
             .arg(element.line)
             .arg(describe(element), fieldName));
    return std::nullopt;
}

void InquiryReader::fail(const QString& message)
{
    m_failure = message;
}

} // namespace

LoadResult LoadInquiry(Inquiry& inquiry, QIODevice& device)
{
    return InquiryReader(inquiry, device).read();
}

LoadResult LoadInquiryFile(Inquiry& inquiry, const QString& fileName)
{
    const QString shownName = QDir::toNativeSeparators(fileName);
    const auto cannotRead = [&shownName](const QString& reason) {
        return FileNotOpenedError(QStringLiteral("Die Datei %1 kann nicht gelesen werden:\n%2").arg(shownName, reason));
    };
    QFile file;
#ifdef Q_OS_UNIX
    // A pipe or a device could block or never end; an inquiry is a regular file. The check looks at what was
    // opened, and the open does not wait for a writer, so a pipe put in the file's place after any earlier look
    // cannot block the program either.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw cannotRead(lastSystemErrorMessage());
    }
    struct stat opened = {};
    const bool known = ::fstat(fd, &opened) == 0;
    if (!known || !S_ISREG(opened.st_mode)) {
        const QString reason = !known                    ? lastSystemErrorMessage()
                               : S_ISDIR(opened.st_mode) ? systemErrorMessage(EISDIR)
                                                         : QStringLiteral("keine gewöhnliche Datei");
        ::close(fd);
        throw cannotRead(reason);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw cannotRead(deviceErrorMessage(file.errorString()));
    }
#else
    file.setFileName(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw cannotRead(deviceErrorMessage(file.errorString()));
    }
#endif
    if (InquiryPdf::startsPdf(file.peek(8))) {
        return InquiryPdf::loadFromPdf(inquiry, file, shownName);
    }
    return LoadInquiry(inquiry, file);
}
