import QtQuick

// A view that does not load: it names a type that does not exist.
Item {
    NoSuchItem {
    }
}
