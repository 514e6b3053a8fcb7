#pragma once

#include "mail/MailFallback.h"
#include "mail/MailPrompts.h"

#include <QList>
#include <QStringList>

#include <functional>

// The questions and messages of sending by e-mail with answers given in advance; every prompt is recorded as
// "kind: text". The fallback dialog presses the buttons scripted for it and records what each says it did as
// "done: text".
class ScriptedMailPrompts : public MailPrompts
{
public:
    QList<bool> sendAnswers;
    std::function<QStringList(const MailFallback&)> fallbackActions;
    QStringList events;

    bool confirmSend(const QString& text) override
    {
        events << QStringLiteral("confirm: ") + text;
        return !sendAnswers.isEmpty() && sendAnswers.takeFirst();
    }
    void problem(const QString& text) override { events << QStringLiteral("problem: ") + text; }
    void offerFallback(const QString& text, const MailFallback& fallback) override
    {
        events << QStringLiteral("fallback: ") + text;
        if (fallbackActions) {
            for (const QString& done : fallbackActions(fallback)) {
                events << QStringLiteral("done: ") + done;
            }
        }
    }
};
