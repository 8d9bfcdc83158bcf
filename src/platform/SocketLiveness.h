#pragma once
// A game connection whose network vanishes without a word (a pulled cable, a sleeping laptop, a router
// that died: no close and no reset ever arrives) would otherwise look alive for a quarter of an hour, the
// system's own retransmission limit. On the connected socket the system is asked to give up on data the
// server has not acknowledged within kUnacknowledgedMs (the client's keep-alive every 20 s is such data),
// and to probe an idle link; the connection then fails as any dropped one does.
#include <QtGlobal>

namespace gr {

constexpr int kUnacknowledgedMs = 30000;
constexpr int kKeepAliveIdleS = 25;    // an idle link is probed after this long
constexpr int kKeepAliveIntervalS = 5; // and again this often
constexpr int kKeepAliveProbes = 3;    // until this many went unanswered

// True when the system took every setting; a system without them keeps its own behaviour.
bool NoticeSilentDrops(qintptr socketDescriptor);

} // namespace gr
