#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

class AnfrageNotebook;
class FieldOutlines;
struct RequiredFieldLists;

// Shows while the user types what the completeness check would still report: a mark on the tab of each sheet it
// would report something on, with the check's own lines for that sheet and a legend of the outline as the tab's
// tooltip, and an outline around the fields that would settle each finding; a screen reader hears the same as the
// description of those fields. It runs the same check as Save and Print, once per pass of the event loop after any
// change of the inquiry, and changes no field, no flag and nothing that is saved or printed.
class MissingInputMarks : public QObject
{
    Q_OBJECT

public:
    MissingInputMarks(AnfrageNotebook& notebook, const RequiredFieldLists& lists, QObject* parent = nullptr);

    bool isActive() const { return m_active; }
    // Off removes every mark and outline.
    void setActive(bool active);

    // Runs the check now and shows its result.
    void update();

    // What is shown: the sheets with a mark, and the names of the outlined fields in the check's order.
    QList<int> markedSheets() const;
    QStringList outlinedFields() const;

private:
    void scheduleUpdate();
    void describe(const QList<QWidget*>& missing);

    AnfrageNotebook& m_notebook;
    const RequiredFieldLists& m_lists;
    FieldOutlines* m_outlines;
    // The fields described as missing, with the description each had before.
    QHash<QWidget*, QString> m_described;
    bool m_active = true;
    bool m_pending = false;
};
