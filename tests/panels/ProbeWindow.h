#pragma once

// For the tests of the panel windows: a plain window that shows where it is and remembers
// what reached it.

#include <QKeyEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QString>

namespace vantor::test {

// Filled with one colour; counts the presses of mouse buttons and keeps the typed text.
class ProbeWindow : public QRasterWindow {
public:
    explicit ProbeWindow(QColor fill = Qt::white) : m_fill(fill) {}

    int presses = 0;
    QString typed;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(0, 0), size()), m_fill); }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void keyPressEvent(QKeyEvent* event) override { typed += event->text(); }

private:
    QColor m_fill;
};

} // namespace vantor::test
