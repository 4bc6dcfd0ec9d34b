#include "network/download_counter.h"

#include "store/m3u_load.h"
#include "store/settings.h"

#include <QFileInfo>

#include <limits>

namespace network::download_counter {

int current() {
    const std::optional<int> stored = Settings::Download_Counter();
    if (!stored || *stored == std::numeric_limits<int>::max())
        return 0;
    return *stored;
}

int nextFree(int counter) {
    int number = counter;
    // A name taken by anything (a file, a folder, a link) is passed over. At the top of
    // the range the numbers start again from 1; a folder holding every number is no case.
    do {
        number = number == std::numeric_limits<int>::max() ? 1 : number + 1;
    } while (QFileInfo::exists(m3u::downloadedPlaylistPath(number)) ||
             QFileInfo(m3u::downloadedPlaylistPath(number)).isSymLink());
    return number;
}

bool recordDownload(int number) {
    return Settings::Write_Download_Counter(number);
}

bool setBack(int counter) {
    return Settings::Write_Download_Counter(counter);
}

} // namespace network::download_counter
