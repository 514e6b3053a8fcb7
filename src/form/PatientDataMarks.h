#pragma once

#include "privacy/PrivacyCheck.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTextCharFormat>

#include <functional>
#include <optional>

class AnfrageNotebook;
class Inquiry;
class MemoEdit;
class QMenu;
class QPoint;

// Marks in the memos what may be patient data, while the user types: a violet dashed underline on a pale violet
// ground, its own look beside the red spelling underline and the orange marks of missing input, with a tooltip
// that names the kind of data and a suggestion. Only the text in view is checked, so a keystroke costs the same in a
// memo of any length. The marks are extra selections of the memo: its text, and so what is saved and printed, stays
// as it is. Words the user called "Kein Patientendatum" are left out for this inquiry until the program ends.
class PatientDataMarks : public QObject
{
    Q_OBJECT

public:
    explicit PatientDataMarks(AnfrageNotebook& notebook, QObject* parent = nullptr);
    // Marks in memos of the inquiry's free texts, in the order of privacyFields; inquiry gives the inquiry they show.
    PatientDataMarks(const QList<MemoEdit*>& memos, std::function<const Inquiry&()> inquiry, QObject* parent = nullptr);

    // The findings of the whole inquiry, without those the user set aside.
    QList<PrivacyFinding> findings() const;
    // The finding at the position (in the memo's document) of one of the memos, if there is one.
    std::optional<TextFinding> findingAt(MemoEdit* memo, int position) const;

    // Sets the words aside everywhere until the program ends, and takes their marks away.
    void ignore(const QString& text);
    bool isIgnored(const QString& text) const { return m_ignored.contains(text); }

    // Marks the text in view of the memo again.
    void update(MemoEdit* memo);

    static QTextCharFormat markFormat();
    // The tooltip of a finding: its kind, a suggestion, and why it is shown.
    static QString toolTip(const TextFinding& finding);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addMenuEntry(MemoEdit* memo, QMenu* menu, const QPoint& pos);
    PrivacyScanner currentScanner() const;
    QList<TextFinding> scanBlockSlice(const PrivacyScanner& scanner, const QString& text) const;

    std::function<const Inquiry&()> m_inquiry;
    QList<MemoEdit*> m_memos;
    QSet<QString> m_ignored;
    // The findings of slices of text checked lately, by their text: scrolling and typing elsewhere check nothing
    // twice.
    mutable QHash<QString, QList<TextFinding>> m_cache;
    mutable QString m_cacheSender;
    // Where each memo's marks stand, as last set.
    QHash<MemoEdit*, QList<std::pair<int, int>>> m_shown;
};
