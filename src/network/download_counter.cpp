#include "network/download_counter.h"

#include "store/settings.h"

#include <limits>

namespace network::download_counter {

int current() {
    const std::optional<int> stored = Settings::Download_Counter();
    if (!stored || *stored == std::numeric_limits<int>::max())
        return 0;
    return *stored;
}

int next() {
    return current() + 1;
}

bool recordDownload(int number) {
    return Settings::Write_Download_Counter(number);
}

bool setBack(int number) {
    return Settings::Write_Download_Counter(static_cast<qint64>(number) - 1);
}

} // namespace network::download_counter
