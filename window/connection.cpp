// The one serial connection: the port list, the Connect/Disconnect button, opening and closing
// the port, and the reader thread that queues every received line.
#include <QPushButton>
#include <QSerialPortInfo>
#include <stdexcept>

#include "acquisition/serial_reader.h"
#include "text/number_syntax.h"
#include "ui/dialogs.h"
#include "ui/settings_variable.h"
#include "ui/theme.h"
#include "ui/timers.h"
#include "window/serial_plotter.h"

namespace brenvix {
namespace {

// Closes the port the slot holds, without waiting for a read in progress, and empties the slot.
void close_port(PortSlot& serial_port) {
  if (const auto port = serial_port.get()) port->close();
  serial_port.reset();
}

void show_connect(QPushButton* connect_btn) {
  connect_btn->setText(QStringLiteral("Connect"));
  set_style_role(connect_btn, "success");
}

}  // namespace

std::vector<std::string> SerialPlotter::get_serial_ports() {
  std::vector<std::string> names;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    names.push_back(info.systemLocation().toStdString());
  }
  return names;
}

void SerialPlotter::toggle_connection() {
  const auto port = serial_port.get();
  if (port && port->is_open()) {
    disconnect_serial();
  } else {
    connect_serial();
  }
}

void SerialPlotter::connect_serial() {
  try {
    const std::string port_name = port_var->get();
    const std::string baud_text = baudrate_var->get();
    // The baud rate is checked first, so a bad one is reported even when no port is named.
    const WholeNumberResult baudrate = parse_whole_number_checked(baud_text);
    if (baudrate.fault != NumberFault::none) {
      const char* reason =
          baudrate.fault == NumberFault::out_of_range ? "out of range" : "not a whole number";
      throw std::invalid_argument("invalid baud rate '" + baud_text + "': " + reason);
    }
    if (port_name.empty()) {
      dialogs_->showwarning(QStringLiteral("Serial"), QStringLiteral("No port selected"));
      return;
    }
    serial_port.set(SerialPort::open(port_name, baudrate.value));
    connect_btn->setText(QStringLiteral("Disconnect"));
    set_style_role(connect_btn, "danger");
    // A reader of the previous connection may still be ending; two readers never run at once. One
    // held by a read that ignores the close is not waited for without end: the connect is undone.
    if (!thread.wait_for(READER_END_TIMEOUT)) {
      close_port(serial_port);
      show_connect(connect_btn);
      throw SerialError("the previous connection has not ended: a read on its port has not returned within " +
                        std::to_string(READER_END_TIMEOUT.count()) + " s");
    }
    stop_event.clear();
    thread.start([this] { reader_loop(); });
    if (!scheduled_update) schedule_gui_update();
  } catch (const std::exception& e) {
    dialogs_->showerror(QStringLiteral("Serial"),
                        QStringLiteral("Failed to connect: ") + QString::fromUtf8(e.what()));
  }
}

void SerialPlotter::disconnect_serial() {
  try {
    stop_event.set();
    if (scheduled_update) {
      try {
        timers_->after_cancel(*scheduled_update);
      } catch (...) {
      }
      scheduled_update.reset();
    }
    // The close never waits for the reader's read; the reader ends on its own.
    close_port(serial_port);
    show_connect(connect_btn);
  } catch (...) {
  }
}

void SerialPlotter::reader_loop() {
  run_reader(stop_event, serial_port, ReaderTargets{text_buffer, plot_data_buffer, queue_pair_lock});
}

}  // namespace brenvix
