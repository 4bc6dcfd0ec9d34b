#include "window_kit/memory_return.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace window_kit {

void returnMemoryWhenDestroyed(QObject* window) {
    QObject::connect(window, &QObject::destroyed, QCoreApplication::instance(), [] {
        // After the events in flight, so that what the window's parts delete later is free too.
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
        });
    });
}

} // namespace window_kit
