#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What a screen reader sees of a MultiRowTabBar: a page tab list whose children are the tabs, each named after its
// sheet, selected when it is the current one, and pressed to choose it. Installed as an accessibility factory.
QAccessibleInterface* multiRowTabBarAccessible(const QString& className, QObject* object);
