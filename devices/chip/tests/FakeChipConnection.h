#pragma once

#include <ChipConnection.h>
#include <MemoryCardModel.h>

#include <memory>
#include <string>
#include <vector>

namespace devices::testing {

// The reader double: one reader holding at most one memory card (the same model the test rig's
// emulator answers with). The test drives the watch's events by hand.
class FakeChipConnection final : public ChipConnection {
public:
    QStringList readers{QStringLiteral("Virtual OMNIKEY CardMan 00 00")};
    std::unique_ptr<MemoryCardModel> card;
    // The card is pulled out when a command (hex) beginning with this arrives; it never answers.
    std::string pullOn;
    // Commands (hex) beginning with this are refused with a memory failure (65 81).
    std::string refuseOn;
    std::vector<std::string> sent; // every command, hex
    int chosen = -1;
    bool watching = false;
    bool connected = false;
    bool stopped = false;

    QStringList listReaders() override { return readers; }
    bool chooseReader(int index) override
    {
        chosen = index;
        return index >= 0 && index < readers.size();
    }
    QString readerName() const override { return chosen >= 0 ? readers.value(chosen) : QString(); }
    bool startWatching() override { return watching = chosen >= 0; }
    bool connectCard() override { return connected = card != nullptr; }
    bool cardConnected() const override { return connected; }
    std::optional<ChipBytes> transmit(const ChipBytes &command) override
    {
        const std::string hex = hexFromBytes(command);
        sent.push_back(hex);
        if (!connected || !card)
            return std::nullopt;
        if (!pullOn.empty() && hex.starts_with(pullOn)) {
            pullOn.clear();
            connected = false;
            pulled = std::move(card);
            return std::nullopt;
        }
        if (!refuseOn.empty() && hex.starts_with(refuseOn))
            return ChipBytes{0x65, 0x81};
        return card->answer(command);
    }
    void disconnectCard() override { connected = false; }
    void stop() override { stopped = true; }

    void insert(const ChipBytes &image, std::array<std::uint8_t, 3> code = {0xA1, 0xB2, 0xC3})
    {
        card = std::make_unique<MemoryCardModel>(image, code);
        Q_EMIT cardInserted();
    }
    void remove()
    {
        pulled = std::move(card);
        connected = false;
        Q_EMIT cardRemoved();
    }
    // The card as it was when it left the reader (or as it is).
    const MemoryCardModel &lastCard() const { return card ? *card : *pulled; }

    std::unique_ptr<MemoryCardModel> pulled;
};

} // namespace devices::testing
