' The calendar and the calculator of the two fields put their choice in the field, then Change runs.
sub due_Change
  #status = "Delivery on " + #due$
endsub

sub amount_Change
  #status = "Amount " + #amount$
endsub
