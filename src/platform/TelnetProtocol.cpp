/*
 * Turns received telnet bytes into terminal text and reply bytes with a state machine that takes
 * one byte at a time. state_, verb_, sub_ and afterCr_ persist across Feed calls, so a command
 * split between two reads is finished by the next. WILL, WONT, DO and DONT go to Negotiate, which
 * keeps weWill_ and theyWill_ per option byte and answers only when the state changes.
 * Subnegotiation bodies collect in sub_ until IAC SE, and EndSub answers a terminal-type SEND.
 * Escape handles the sending direction.
 */
#include "platform/TelnetProtocol.h"

namespace orvanto {

namespace {

// No option we know has a longer subnegotiation; longer ones are cut, not buffered.
constexpr qsizetype kMaxSub = 64;
constexpr char kTerminalName[] = "VT100";

// Appends the three-byte command IAC, verb, option.
void Put(QByteArray& out, unsigned char verb, unsigned char option) {
    out.append(TelnetDecoder::kIac);
    out.append(static_cast<char>(verb));
    out.append(static_cast<char>(option));
}

}  // namespace

TelnetChunk TelnetDecoder::Feed(QByteArrayView bytes) {
    TelnetChunk chunk;
    chunk.text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (state_) {
            case State::Text:
                if (c == kIac) {
                    state_ = State::Iac;
                } else if (!(afterCr_ && byte == 0)) {
                    // CR NUL is a bare CR on the wire.
                    chunk.text.append(c);
                }
                // Set after every text byte, so only a NUL directly after a CR is dropped:
                // "A\r\0B" yields "A\rB".
                afterCr_ = c == '\r';
                break;
            case State::Iac:
                afterCr_ = false;
                // IAC IAC is one literal 0xFF data byte.
                if (c == kIac) {
                    chunk.text.append(c);
                    state_ = State::Text;
                } else if (byte >= kWill && byte <= kDont) {
                    verb_ = byte;
                    state_ = State::Option;
                } else if (byte == kSb) {
                    sub_.clear();
                    state_ = State::Sub;
                } else {
                    // NOP, GA, AYT, a stray SE and the like carry nothing for us.
                    state_ = State::Text;
                }
                break;
            case State::Option:
                // Any option byte 0..255 fits the 256-entry state arrays.
                Negotiate(verb_, byte, chunk.reply);
                state_ = State::Text;
                break;
            case State::Sub:
                if (c == kIac) {
                    state_ = State::SubIac;
                } else if (sub_.size() < kMaxSub) {
                    sub_.append(c);
                }
                break;
            case State::SubIac:
                if (byte == kSe) {
                    EndSub(chunk.reply);
                    state_ = State::Text;
                } else {
                    // IAC IAC inside is a data byte; anything else is taken as one too.
                    if (sub_.size() < kMaxSub) {
                        sub_.append(c);
                    }
                    state_ = State::Sub;
                }
                break;
        }
    }
    return chunk;
}

void TelnetDecoder::Negotiate(unsigned char verb, unsigned char option, QByteArray& reply) {
    switch (verb) {
        case kDo:
            if (option == kTerminalType) {
                // Checking first means a repeated DO gets no second WILL; each change is answered
                // once.
                if (!weWill_[option]) {
                    weWill_[option] = true;
                    Put(reply, kWill, option);
                }
            } else {
                Put(reply, kWont, option);
            }
            break;
        case kDont:
            // A DONT for an option never agreed to gets no answer, so refusals are not echoed back
            // and forth.
            if (weWill_[option]) {
                weWill_[option] = false;
                Put(reply, kWont, option);
            }
            break;
        case kWill:
            if (option == kEcho || option == kSuppressGoAhead) {
                if (!theyWill_[option]) {
                    theyWill_[option] = true;
                    Put(reply, kDo, option);
                }
            } else {
                Put(reply, kDont, option);
            }
            break;
        case kWont:
            if (theyWill_[option]) {
                theyWill_[option] = false;
                Put(reply, kDont, option);
            }
            break;
        default:
            break;
    }
}

void TelnetDecoder::EndSub(QByteArray& reply) {
    // sub_[0] is the option and sub_[1] the request. IAC SB 24 1 IAC SE gets the reply IAC SB 24 0
    // "VT100" IAC SE.
    if (sub_.size() >= 2 && static_cast<unsigned char>(sub_[0]) == kTerminalType &&
        static_cast<unsigned char>(sub_[1]) == kSend) {
        reply.append(kIac);
        reply.append(static_cast<char>(kSb));
        reply.append(static_cast<char>(kTerminalType));
        reply.append(static_cast<char>(kIs));
        // Appends the name's characters up to its terminating NUL, which itself is not sent.
        reply.append(kTerminalName);
        reply.append(kIac);
        reply.append(static_cast<char>(kSe));
    }
    sub_.clear();
}

QByteArray TelnetDecoder::Escape(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        out.append(c);
        // Doubling 0xFF keeps the node from reading it as IAC.
        if (c == kIac) {
            out.append(c);
        }
    }
    return out;
}

}  // namespace orvanto
