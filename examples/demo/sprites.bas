' The sprites page: a ball moves over a tile map. The tiles are cut from tiles.bmp, the ball is
' read from ball.png (its clear pixels become magenta, the transparent colour); putimage mode 2
' puts back the background where the ball was before it draws it at its new place. Step moves it
' once, Run moves it on the timer until tapped again. The logo is an IMAGE control.
option 1
key = 0xF81F
r = getimage(t$, 0, 0, 8, 8, 2, 1, "!tiles.bmp")
r = getimagefile(b$, "!ball.png", 0, 0, 0, 0, key, e$, 1)
dim m(8, 28)
for y = 0 to 7
  for x = 0 to 27
    m(y, x) = 1 + (x / 3 + y / 2) % 2
  next
next
bx = 8
by = 62
dx = 7
dy = 5
taps = 0
running = 0

sub Form_Paint()
  r = puttiles(t$, m, 0, 0, 8, 56)
  putimage(b$, bx, by, 1, 0, 1, key)
endsub

sub stepBall()
  if bx + dx < 8 or bx + dx > 220 then
    dx = -dx
  endif
  if by + dy < 56 or by + dy > 108 then
    dy = -dy
  endif
  bx = bx + dx
  by = by + dy
  putimage(b$, bx, by, 2, 1, 1, key)
endsub

sub step_Click()
  call stepBall()
endsub

sub run_Click()
  running = 1 - running
  if running then
    settimer 80
    #run = "Stop"
  else
    settimer 0
    #run = "Run"
  endif
endsub

sub Form_Timer()
  call stepBall()
endsub

sub logo_Click()
  taps = taps + 1
  #info = "Logo tapped " + taps + " times"
endsub
