#include "form/MissingInputMarks.h"

#include "check/CompletenessCheck.h"
#include "form/AnfrageNotebook.h"
#include "form/FieldOutlines.h"
#include "form/MultiRowTabBar.h"

#include <QTimer>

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
        tabs->setTabToolTip(sheet, formatMissingMessage(lines).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
    QList<QList<QWidget*>> groups;
    for (const MissingItem& item : missing) {
        QList<QWidget*> group;
        for (Field field : item.fields) {
            group << m_notebook.field(field);
        }
        if (!group.isEmpty()) {
            groups << group;
        }
    }
    m_outlines->setGroups(groups);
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
