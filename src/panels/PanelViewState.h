#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// What the views of both panels share: how the latest change is played, whether the window
// is see-through, and the content view with what it works through. The content view's
// failure to load is written back by the view. Main thread only.
class PanelViewState : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // Whether the latest change is played with the reduced motion.
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)
    // Whether a compositor blends the window with what lies below; without one everything
    // drawn is opaque and the shadow is left out.
    Q_PROPERTY(bool translucent READ isTranslucent NOTIFY translucentChanged)
    // The content view, shown once both it and its model are set; its session.
    Q_PROPERTY(QUrl contentSource READ contentSource NOTIFY contentSourceChanged)
    Q_PROPERTY(QObject* contentModel READ contentModel NOTIFY contentModelChanged)
    Q_PROPERTY(QObject* session READ session CONSTANT)
    // Set by the view: the content view was asked for and did not load.
    Q_PROPERTY(bool contentFailed READ contentFailed WRITE setContentFailed NOTIFY contentFailedChanged)
public:
    explicit PanelViewState(QObject* session, QObject* parent = nullptr);

    bool reducedMotion() const { return m_reducedMotion; }
    bool isTranslucent() const { return m_translucent; }
    QUrl contentSource() const { return m_contentSource; }
    QObject* contentModel() const { return m_contentModel.data(); }
    QObject* session() const { return m_session; }
    bool contentFailed() const { return m_contentFailed; }

    void setTranslucent(bool translucent);
    void setContentSource(const QUrl& source);
    void setContentModel(QObject* model);
    void setContentFailed(bool failed);

Q_SIGNALS:
    void reducedMotionChanged();
    void translucentChanged();
    void contentSourceChanged();
    void contentModelChanged();
    void contentFailedChanged();

protected:
    // Settled before the change it is played with, so the view animates with it.
    void setReducedMotion(bool reduced);

    // Stores `value` in `field`; true when that changed it.
    template <typename T>
    static bool change(T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }

private:
    bool m_reducedMotion = false;
    bool m_translucent = false;
    QUrl m_contentSource;
    QPointer<QObject> m_contentModel;
    QObject* const m_session;
    bool m_contentFailed = false;
};

} // namespace vantor
