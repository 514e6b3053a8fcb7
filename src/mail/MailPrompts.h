#pragma once

#include <QString>

class MailFallback;
class QWidget;

// The questions and messages of sending by e-mail. QtMailPrompts shows real dialogs, tests hand in scripted answers.
class MailPrompts
{
public:
    virtual ~MailPrompts() = default;

    // "Bestätigen" with "&Ja" and "&Nein" (default and Esc): sending is the last step before the institute reads the
    // inquiry, so a slip of Enter must not send an incomplete one. True only for Ja.
    virtual bool confirmSend(const QString& text) = 0;
    // "Per E-Mail senden", a warning with one "OK".
    virtual void problem(const QString& text) = 0;
    // The dialog for sending by hand: text, "Neue E-Mail öffnen", "Ordner anzeigen", "Pfad kopieren" (each leaves the
    // dialog open, so that they can be used one after the other, and says below them what it did) and "Schließen".
    virtual void offerFallback(const QString& text, const MailFallback& fallback) = 0;
};

class QtMailPrompts : public MailPrompts
{
public:
    explicit QtMailPrompts(QWidget* parent) : m_parent(parent) {}

    bool confirmSend(const QString& text) override;
    void problem(const QString& text) override;
    void offerFallback(const QString& text, const MailFallback& fallback) override;

private:
    QWidget* m_parent;
};
