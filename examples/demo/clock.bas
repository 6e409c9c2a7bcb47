' The timer page: Form_Timer runs every half second until Stop is tapped.
n = 0
settimer 500

sub Form_Timer()
  n = n + 1
  #ticks = "Tick " + n
endsub

sub stop_Click()
  settimer 0
  #ticks = "Stopped after " + n + " ticks"
endsub
