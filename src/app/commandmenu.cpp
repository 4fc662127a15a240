/*
 * Builds the menu afresh from the command table and the given state, in one walk through the
 * table. A change of group starts a new submenu or section, so the commands of one group have to
 * stand together in the table. The state is read only while building; a menu kept open does not
 * follow later changes.
 */
#include "commandmenu.h"

#include <QMenu>
#include <QString>

#include "commands.h"

QMenu* BuildCommandMenu(QWidget* parent, const TState& s,
                        const std::function<void(std::string_view)>& run) {
    auto* menu = new QMenu(parent);
    QMenu* submenu = nullptr;
    TCommandGroup group = TCommandGroup::Centre;
    bool first = true;
    for (const TCommand& c : Commands()) {
        // `first` is needed because `group` starts as Centre: a table that opens with that group
        // would otherwise get no submenu.
        if (first || c.Group != group) {
            group = c.Group;
            submenu = nullptr;
            const std::string_view words = GroupTitle(s.Language, group);
            const QString title =
                QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
            // The bodies and their facts are long lists, and the languages the last choice of
            // all: each a submenu of its own; the other groups are sections of the menu itself.
            if (group == TCommandGroup::Centre || group == TCommandGroup::Facts ||
                group == TCommandGroup::Language) {
                submenu = menu->addMenu(title);
            } else if (title.isEmpty()) {
                menu->addSeparator();
            } else {
                menu->addSection(title);
            }
            first = false;
        }
        const std::string label = CommandLabel(s, c);
        const std::string_view shortcut = ShortcutOf(s.Language, c);
        // Qt shows what follows the tab in the shortcut column without binding the key.
        QAction* action =
            (submenu != nullptr ? submenu : menu)
                ->addAction(
                    QString::fromStdString(label) + QLatin1Char('\t') +
                    QString::fromUtf8(shortcut.data(), static_cast<qsizetype>(shortcut.size())));
        action->setEnabled(CommandEnabled(s, c));
        action->setData(QString::fromUtf8(c.Id.data(), static_cast<qsizetype>(c.Id.size())));
        if (const TCommandCheck check = CommandChecked(s, c); check != TCommandCheck::None) {
            action->setCheckable(true);
            action->setChecked(check == TCommandCheck::On);
        }
        // `run` is copied, as the caller's function may be gone by the time of a click; `id` is
        // only a view, so the table's text must outlive the menu.
        const std::string_view id = c.Id;
        QObject::connect(action, &QAction::triggered, menu, [run, id] { run(id); });
    }
    return menu;
}
