/*
 * Gives Qt's accessibility the program's own descriptions through one factory, installed at most
 * once. A ClickLabel gets an interface whose role, name, state and single press action follow its
 * kind and whether it acts. Any other widget that carries the role property gets an interface with
 * that role, and everything else is left to Qt, which the factory signals by returning null.
 */
#include "shell/accessibility.h"

#include "shell/controls.h"

#include <QAccessibleWidget>
#include <QVariant>

namespace shell {

namespace {

// A dynamic property that setAccessibleRole writes and the factory reads; it holds a
// QAccessible::Role stored as an int.
constexpr const char *kRoleProperty = "vontrelAccessibleRole";

// A label that acts on a click, as what it acts as.
class LabelButtonAccessible : public QAccessibleWidget
{
public:
    explicit LabelButtonAccessible(ClickLabel *label) : QAccessibleWidget(label) {}

    ClickLabel *label() const { return static_cast<ClickLabel *>(widget()); }

    QAccessible::Role role() const override
    {
        // A label that does not act is read as plain text, with no action and no focus.
        if (!label()->acts())
            return QAccessible::StaticText; // an empty title slot offers nothing
        switch (label()->kind()) {
        case ClickLabel::Kind::Link:
            return QAccessible::Link;
        case ClickLabel::Kind::MenuItem:
            return QAccessible::MenuItem;
        case ClickLabel::Kind::Button:
            break;
        }
        // Button breaks out of the switch to here.
        return QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // With no accessible name set, the name falls back to the label's visible text.
            return label()->accessibleName().isEmpty() ? label()->text()
                                                       : label()->accessibleName();
        case QAccessible::Accelerator:
            // PortableText gives the key in Qt's fixed English form, not the locale's.
            return label()->shortcut().toString(QKeySequence::PortableText);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        if (!label()->acts()) {
            st.focusable = false;
            return st;
        }
        // Only a TitleLabel reports selection, taken from the label's isSelected.
        if (qobject_cast<TitleLabel *>(label())) {
            st.selectable = true;
            st.selected = label()->isSelected();
        }
        return st;
    }

    QStringList actionNames() const override
    {
        return label()->acts() ? QStringList{pressAction()} : QStringList();
    }

    void doAction(const QString &name) override
    {
        // Any other action name is ignored.
        if (name == pressAction())
            label()->activate();
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        // Empty unless the press action is asked for and the label has a shortcut.
        if (name != pressAction() || label()->shortcut().isEmpty())
            return {};
        return {label()->shortcut().toString(QKeySequence::PortableText)};
    }
};

// A widget whose role the program names.
class RoleAccessible : public QAccessibleWidget
{
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    // ClickLabel is checked first, so a role property set on one has no effect.
    if (auto *label = qobject_cast<ClickLabel *>(object))
        return new LabelButtonAccessible(label);
    auto *widget = qobject_cast<QWidget *>(object);
    // When object is null no property is read and the factory declines.
    const QVariant role = object ? object->property(kRoleProperty) : QVariant();
    if (widget && role.isValid())
        return new RoleAccessible(widget, static_cast<QAccessible::Role>(role.toInt()));
    // A null result lets Qt use its own interface.
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // A static initialiser runs only once, even across threads, so the factory is installed a
    // single time.
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    (void)installed;
}

void setAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    // Installing here means a role set on any widget takes effect even if no label-button has been
    // made yet.
    installAccessibility();
    widget->setProperty(kRoleProperty, static_cast<int>(role));
}

} // namespace shell
