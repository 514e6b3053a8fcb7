#include "form/MissingInputMarks.h"

#include "check/CompletenessCheck.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldOutlines.h"
#include "form/MultiRowTabBar.h"

#include <QAccessible>
#include <QTimer>
#include <QWidget>

namespace {

const QString OutlineLegend = QStringLiteral("Orange gestrichelt umrandet: hier fehlt noch eine Eingabe.");
const QString MissingDescription = QStringLiteral("Pflichtfeld, nicht ausgefüllt");

} // namespace

MissingInputMarks::MissingInputMarks(AnfrageNotebook& notebook, const RequiredFieldLists& lists, QObject* parent)
    : QObject(parent), m_notebook(notebook), m_lists(lists), m_outlines(new FieldOutlines(&notebook))
{
    connect(&notebook, &AnfrageNotebook::anfrageChanged, this, &MissingInputMarks::scheduleUpdate);
    connect(&notebook, &AnfrageNotebook::currentChanged, m_outlines, qOverload<>(&QWidget::update));
    scheduleUpdate();
}

void MissingInputMarks::setActive(bool active)
{
    m_active = active;
    update();
}

// A reset or the reading of a file changes many fields in a row; the check runs once after them.
void MissingInputMarks::scheduleUpdate()
{
    if (!m_pending) {
        m_pending = true;
        QTimer::singleShot(0, this, &MissingInputMarks::update);
    }
}

void MissingInputMarks::update()
{
    m_pending = false;
    const MissingList missing = m_active ? findMissing(m_notebook.inquiry(), m_lists) : MissingList();
    MultiRowTabBar* tabs = m_notebook.tabBar();
    for (int sheet = 1; sheet < tabs->count(); ++sheet) {
        QStringList lines;
        for (const MissingItem& item : missing) {
            if (item.sheet == sheet) {
                lines += item.lines;
            }
        }
        tabs->setTabMarked(sheet, !lines.isEmpty());
        // The message the check would show if this sheet were all there is, with the line breaks of a tooltip.
        QString tip = formatMissingMessage(lines).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (!lines.isEmpty()) {
            tip += QStringLiteral("\n\n") + OutlineLegend;
        }
        tabs->setTabToolTip(sheet, tip);
    }
    QList<QList<QWidget*>> groups;
    QList<QWidget*> fields;
    for (const MissingItem& item : missing) {
        QList<QWidget*> group;
        for (Field field : item.fields) {
            group << m_notebook.field(field);
        }
        if (!group.isEmpty()) {
            groups << group;
            fields << group;
        }
    }
    m_outlines->setGroups(groups);
    describe(fields);
}

namespace {

// Qt 6.4 changes the description without a word to the screen reader, which would go on reading the old one.
void setDescription(QWidget* field, const QString& description)
{
    field->setAccessibleDescription(description);
    QAccessibleEvent event(field, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace

// The field's own description comes back once nothing is missing there.
void MissingInputMarks::describe(const QList<QWidget*>& missing)
{
    for (auto it = m_described.begin(); it != m_described.end();) {
        if (missing.contains(it.key())) {
            ++it;
        } else {
            setDescription(it.key(), it.value());
            it = m_described.erase(it);
        }
    }
    for (QWidget* field : missing) {
        if (!m_described.contains(field)) {
            m_described.insert(field, field->accessibleDescription());
            setDescription(field, MissingDescription);
        }
    }
}

QList<int> MissingInputMarks::markedSheets() const
{
    QList<int> sheets;
    for (int sheet = 1; sheet < m_notebook.tabBar()->count(); ++sheet) {
        if (m_notebook.tabBar()->isTabMarked(sheet)) {
            sheets << sheet;
        }
    }
    return sheets;
}

QStringList MissingInputMarks::outlinedFields() const
{
    QStringList names;
    for (const QList<QWidget*>& group : m_outlines->groups()) {
        for (const QWidget* field : group) {
            names << field->objectName();
        }
    }
    return names;
}
