#pragma once
// What a feature of the game window needs from the window around it to keep its own menu switches: the
// settings, a switch added to the Options menu and stored as the others are, and a system line in the game
// text. A feature's own host struct starts with these.
#include <QString>
#include <functional>
#include <string>

class QAction;

namespace gr {

struct OptionsHost {
    std::function<QString(const QString& key, const QString& def)> Setting;
    std::function<void(const QString& key, const QString& value)> Save;
    std::function<QAction*(const char* caption, const char* key, bool storedMeansOn)> Switch;
    std::function<void(const std::string&)> Print;
};

} // namespace gr
