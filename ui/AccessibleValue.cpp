#include "ui/AccessibleValue.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QVariant>

namespace zelko {
namespace {

const char* const kCaption = "zelkoValueCaption";

class ValueLabelAccessible : public QAccessibleWidget {
public:
    explicit ValueLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        switch (kind) {
            case QAccessible::Name:
                return label->property(kCaption).toString() + QStringLiteral(": ") + label->text();
            case QAccessible::Value:
                return label->text();
            default:
                return QAccessibleWidget::text(kind);
        }
    }
};

QAccessibleInterface* valueLabelFactory(const QString& className, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (className == QStringLiteral("QLabel") && label && label->property(kCaption).isValid()) {
        return new ValueLabelAccessible(label);
    }
    return nullptr;
}

}  // namespace

void showsValue(QLabel& label, const QString& caption) {
    static const bool installed = [] {
        QAccessible::installFactory(valueLabelFactory);
        return true;
    }();
    (void)installed;
    label.setProperty(kCaption, caption);
    // The interface made while the label was built is dropped, so that the
    // one in use comes from the factory.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&label);
    if (made && !dynamic_cast<ValueLabelAccessible*>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    // The label announces a new text only while it has no fixed name.
    label.setAccessibleName(QString());
}

}  // namespace zelko
