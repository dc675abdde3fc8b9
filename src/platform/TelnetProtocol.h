#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>

namespace orvanto {

// What one read of a telnet connection gives: the text for the terminal, with every command
// sequence taken out, and the bytes to send back for the option negotiation.
struct TelnetChunk {
    QByteArray text;
    QByteArray reply;
};

// Splits a telnet byte stream into text and commands. The bytes may come in any splits: a
// sequence cut between two reads is finished by the next. We are a plain VT100 terminal that
// lets the node echo: the terminal type is the one option we offer, echo and suppress-go-ahead
// the ones we accept from the node; everything else is refused, and a refusal is answered only
// when it changes an option we had agreed to, so negotiation never loops.
class TelnetDecoder {
public:
    static constexpr char kIac = '\xFF';
    static constexpr unsigned char kDont = 254;
    static constexpr unsigned char kDo = 253;
    static constexpr unsigned char kWont = 252;
    static constexpr unsigned char kWill = 251;
    static constexpr unsigned char kSb = 250;
    static constexpr unsigned char kSe = 240;
    static constexpr unsigned char kEcho = 1;
    static constexpr unsigned char kSuppressGoAhead = 3;
    static constexpr unsigned char kTerminalType = 24;
    static constexpr unsigned char kIs = 0;
    static constexpr unsigned char kSend = 1;

    TelnetChunk Feed(QByteArrayView bytes);

    // The bytes of text as they go on the wire: every 0xFF doubled.
    static QByteArray Escape(QByteArrayView text);

private:
    enum class State { Text, Iac, Option, Sub, SubIac };

    void Negotiate(unsigned char verb, unsigned char option, QByteArray& reply);
    void EndSub(QByteArray& reply);

    State state_ = State::Text;
    unsigned char verb_ = 0;
    QByteArray sub_;  // a subnegotiation's bytes, cut at kMaxSub
    bool afterCr_ = false;
    std::array<bool, 256> weWill_{};    // options we agreed to do
    std::array<bool, 256> theyWill_{};  // options we let the node do
};

}  // namespace orvanto
