#pragma once

#include "file/InquiryWriter.h"

#include <QHash>
#include <QObject>

class AnfrageNotebook;

// Takes the inquiry's values for a recovery copy on the window's thread. Taking a memo's text copies all of it, which
// for a memo of many megabytes holds up the window: the text of a memo is kept and taken again only once the memo has
// changed, so that typing elsewhere costs the window little.
class RecoveryValues : public QObject
{
    Q_OBJECT

public:
    explicit RecoveryValues(const AnfrageNotebook& notebook, QObject* parent = nullptr);

    InquiryValues take();
    // Drops the texts kept: nothing is left to copy.
    void forget();

private:
    const AnfrageNotebook& m_notebook;
    QHash<const QWidget*, QString> m_memoTexts;
};
