// A memory chip card for the test rig: speaks the virtual reader's socket protocol (vpcd) on
// loopback and answers with MemoryCardModel.
//
//   chipcard_emulator --port 35963 --image card.hex --code A1B2C3 [--control fifo] [--dump file]
//
// Each message on the socket has a 2-byte big-endian length. One-byte messages are controls
// (0 power off, 1 power on, 2 reset, 4 send the ATR); every other message is a command.
// Closing the socket pulls the card out. Lines on the control FIFO:
//   out            pull the card out          in       put it back
//   pull-on HEX [N] pull it out when a command beginning with HEX arrives, after letting N such
//                  commands through (once)
//   quit
// The dump file holds the memory as hex, the tries left and the waiting pull-on prefix ("-"),
// rewritten after every command and control line.
#include <ChipMemory.h>
#include <MemoryCardModel.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using devices::ChipBytes;

const ChipBytes kAtr{0x3B, 0x00};

struct Options {
    int port = 35963;
    std::string image;
    std::string code = "000000";
    std::string control;
    std::string dump;
};

bool readExactly(int fd, std::uint8_t *buffer, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n <= 0)
            return false;
        got += std::size_t(n);
    }
    return true;
}

bool send(int fd, const ChipBytes &data)
{
    ChipBytes frame{std::uint8_t(data.size() >> 8), std::uint8_t(data.size() & 0xFF)};
    frame.insert(frame.end(), data.begin(), data.end());
    return ::write(fd, frame.data(), frame.size()) == ssize_t(frame.size());
}

// Only the loopback address: the rig never leaves this machine.
int connectToReader(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

void writeDump(const std::string &path, const devices::MemoryCardModel &card, const std::string &pullOn)
{
    if (path.empty())
        return;
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << devices::hexFromBytes(card.memory()) << '\n'
            << card.triesLeft() << '\n'
            << (pullOn.empty() ? std::string("-") : pullOn) << '\n';
    }
    std::rename(temporary.c_str(), path.c_str());
}

std::optional<Options> parse(int argc, char **argv)
{
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--port")
            o.port = std::atoi(value.c_str());
        else if (key == "--image")
            o.image = value;
        else if (key == "--code")
            o.code = value;
        else if (key == "--control")
            o.control = value;
        else if (key == "--dump")
            o.dump = value;
        else
            return std::nullopt;
    }
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::cerr << "usage: chipcard_emulator --port N --image FILE --code HEX6 [--control FIFO] [--dump FILE]\n";
        return 2;
    }
    std::ifstream imageFile(options->image);
    std::stringstream imageText;
    imageText << imageFile.rdbuf();
    const std::optional<ChipBytes> image = devices::bytesFromHex(imageText.str());
    const std::optional<ChipBytes> code = devices::bytesFromHex(options->code);
    if (!image || !code || code->size() != 3) {
        std::cerr << "chipcard_emulator: the image must be hex text and the code six hex digits\n";
        return 2;
    }
    devices::MemoryCardModel card(*image, {(*code)[0], (*code)[1], (*code)[2]});
    std::string pullOn;
    int pullOnSkip = 0;
    writeDump(options->dump, card, pullOn);

    const int control = options->control.empty() ? -1 : ::open(options->control.c_str(), O_RDWR | O_NONBLOCK);
    std::string controlLine;
    bool inserted = true;
    int reader = -1;
    for (;;) {
        if (inserted && reader < 0) {
            reader = connectToReader(options->port);
            card.reset();
            if (reader < 0)
                ::usleep(100000);
        }
        pollfd fds[2] = {{reader, POLLIN, 0}, {control, POLLIN, 0}};
        if (::poll(fds, 2, 200) < 0)
            continue;
        if (control >= 0 && (fds[1].revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(control, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] != '\n') {
                    controlLine += buffer[i];
                    continue;
                }
                if (controlLine == "out" || controlLine == "quit") {
                    inserted = false;
                    if (reader >= 0)
                        ::close(reader);
                    reader = -1;
                } else if (controlLine == "in") {
                    inserted = true;
                } else if (controlLine.rfind("pull-on ", 0) == 0) {
                    std::istringstream words(controlLine.substr(8));
                    pullOnSkip = 0;
                    words >> pullOn >> pullOnSkip;
                    writeDump(options->dump, card, pullOn);
                }
                if (controlLine == "quit")
                    return 0;
                controlLine.clear();
            }
        }
        if (reader < 0 || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        std::uint8_t head[2];
        if (!readExactly(reader, head, 2)) {
            ::close(reader);
            reader = -1;
            continue;
        }
        ChipBytes message(std::size_t(head[0]) * 256 + head[1]);
        if (!readExactly(reader, message.data(), message.size())) {
            ::close(reader);
            reader = -1;
            continue;
        }
        if (message.size() == 1) {
            if (message[0] == 4)
                send(reader, kAtr);
            else if (message[0] == 0 || message[0] == 2)
                card.reset();
            continue;
        }
        if (!pullOn.empty() && devices::hexFromBytes(message).rfind(pullOn, 0) == 0 && pullOnSkip-- == 0) {
            pullOn.clear();
            writeDump(options->dump, card, pullOn);
            inserted = false;
            ::close(reader);
            reader = -1;
            continue;
        }
        // The dump is written before the answer leaves: whoever saw the answer finds the card so.
        const ChipBytes answer = card.answer(message);
        writeDump(options->dump, card, pullOn);
        send(reader, answer);
    }
}
