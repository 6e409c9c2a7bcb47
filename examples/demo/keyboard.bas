' The page script of keyboard.frm: the application's own keyboard types into the name field.
sub Form_Load
  showkeyboard()
  setfocus("name")
endsub

sub name_Click
  #typed = "Hello, " + #name$ + "!"
endsub
