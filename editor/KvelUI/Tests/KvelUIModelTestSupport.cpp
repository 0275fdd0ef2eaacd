/*
 * Turns the messages a model sends into short text lines, so that a test can compare a whole
 * sequence of them as strings.
 */
#include "KvelUIModelTestSupport.h"

namespace kveluitest {

// Takes the highest byte first: 0x6C696D63 gives "limc".
std::string CodeText(uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((code >> shift) & 0xFF);
    return text;
}

// A valid path without elements gives "[]", which keeps it apart from an invalid one.
std::string PathText(const KvelUI::KvelUITreePath& path) {
    if (!path.IsValid()) return "invalid";
    std::string text = "[";
    for (uint32_t i = 0; i < path.GetLength(); ++i) {
        if (i) text += ", ";
        text += std::to_string(path.At(i));
    }
    return text + "]";
}

bool MessageLog::ListenToMessage(KvelSys::Broadcaster*, uint32_t messageCode, KvelSys::BroadcastParameter* payload) {
    std::string line = CodeText(messageCode);
    // A cast of a null payload gives null, so a message without one, or with one of another type,
    // is logged as its code alone.
    if (auto* list = dynamic_cast<KvelUI::ListModelUpdateParameter*>(payload)) {
        const KvelUI::ListModelUpdateEvent* event = list->GetValue();
        line += " " + std::to_string(event->GetKind()) + " " + std::to_string(event->GetFirst()) + " " +
                std::to_string(event->GetLast());
    } else if (auto* tree = dynamic_cast<KvelUI::TreeModelUpdateParameter*>(payload)) {
        const KvelUI::TreeModelUpdateEvent* event = tree->GetValue();
        line += " " + std::to_string(event->GetKind()) + " " + PathText(event->GetParent()) + " " +
                std::to_string(event->GetFirst()) + " " + std::to_string(event->GetLast());
    }
    lines.push_back(line);
    // Called after the line is stored, so messages sent from the callback are logged after this
    // one. The answer is read last, so the callback can still change it.
    if (onMessage) onMessage(messageCode);
    return answer;
}

}  // namespace kveluitest
