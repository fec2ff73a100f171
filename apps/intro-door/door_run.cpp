/*
 * Opens the caller's terminal, asks it questions, runs the native intro on a machine whose host
 * draws to the connection, and sends the closing. A key, a signal, a lost connection or the time
 * limit reaches the running machine through DoorHost::FrameDue. The connection is built outside
 * the run's block, so it outlives the machine and restores the terminal after the closing.
 */
#include "apps/intro-door/door_run.h"

#include <unistd.h>

#include <iostream>

#include "apps/intro-door/caller_connection.h"
#include "intro/intro.h"
#include "intro/native_message.h"
#include "message/intro_message.h"
#include "pc/fault.h"
#include "pc/host_attachment.h"
#include "pc/native_runner.h"
#include "pc/timing.h"
#include "scroller/scroller.h"

namespace intro_door {

namespace {

// The CRT's rate in frames a second.
constexpr double kFramesASecond = 125'875.0 / 1'796.0;

// The terminal host, ending the run at a key, at the end of the connection or of the time.
class DoorHost : public terminal::TerminalHost {
 public:
  DoorHost(terminal::TerminalStream& stream, CallerConnection& connection, pc::Machine& machine,
           terminal::Clock::time_point end)
      : TerminalHost(stream, connection), connection_(connection), machine_(machine), end_(end) {}

  void FrameDue() override {
    TerminalHost::FrameDue();
    if (connection_.ended() || terminal::Clock::now() >= end_) machine_.RequestStop();
  }

 private:
  CallerConnection& connection_;
  pc::Machine& machine_;
  terminal::Clock::time_point end_;
};

}  // namespace

int RunDoor(const DoorOptions& options) {
  if (options.message) native_intro::UseMessageInNativeIntro(*options.message);
  // One round is the passes a character takes times the text's length byte, at about 70.09 frames
  // a second; it is read after the message is put in.
  const double seconds =
      options.seconds.value_or(message::kPassesACharacter * ScrollText.bytes[0] / kFramesASecond);
  CallerConnection connection(STDIN_FILENO, STDOUT_FILENO);
  connection.Send(std::string(terminal::kOpening) + terminal::Questions(options.charset));
  const auto answers_until = terminal::Clock::now() + kAnswerWait;
  // Wait returns as soon as anything comes in, so the answers may arrive in pieces; a key here
  // skips the intro altogether.
  while (!terminal::AllAnswered(connection.answers()) && !connection.ended() &&
         terminal::Clock::now() < answers_until)
    connection.Wait(std::chrono::nanoseconds(answers_until - terminal::Clock::now()).count());

  int status = 0;
  if (!connection.ended()) {
    terminal::TerminalStream stream(
        terminal::StyleFor(connection.answers(), options.palette, options.charset));
    pc::Machine machine;
    const auto end = terminal::Clock::now() + std::chrono::duration_cast<terminal::Clock::duration>(
                                                  std::chrono::duration<double>(seconds));
    DoorHost host(stream, connection, machine, end);
    // Declared last and so destroyed first, while the host and the machine still exist.
    const pc::HostAttachment attachment(machine, &host, nullptr);
    try {
      pc::NativeRunner(machine).Run([] { StartIntro(); });
    } catch (const pc::RunFault& fault) {
      std::cerr << "intro-door: the run failed: " << fault.what() << "\n";
      status = 1;
    }
  }
  // Reached after a fault too, since it is caught above; with the connection gone, both calls
  // return at once.
  connection.Send(std::string(terminal::kClosing));
  connection.Flush(kClosingWait);
  return status;
}

}  // namespace intro_door
